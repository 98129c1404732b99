#include <gtest/gtest.h>

#include <zolt/strategy/message_matching.hpp>

namespace zolt::strategy {
namespace {

TEST(MessageMatching, NormalisationKeepsSignalCharactersAndCollapsesTheRest) {
  struct Case {
    std::string_view text;
    std::string_view want;
  };
  for (const auto& c : std::initializer_list<Case>{
           {"\xF0\x9F\x9A\x80 BUY", "BUY"},  // a rocket emoji
           {"  TP hit,  exit now!  ", "TP hit exit now!"},
           {"BUY: NSE:M&M-EQ 1.5", "BUY: NSE:M&M-EQ 1.5"},
           {"caf\xC3\xA9\tSELL\r", "caf SELL"},
           {"***", ""},
           {"", ""},
       }) {
    EXPECT_EQ(normalize_message_text(c.text), c.want) << c.text;
  }
}

TEST(MessageMatching, SymbolWordsAreCapitalsWithDigitsAndSignalPunctuation) {
  for (const auto* word : {"SBIN", "M&M", "BAJAJ-AUTO", "NIFTY50", "A!"}) {
    EXPECT_TRUE(is_symbol_word(word)) << word;
  }
  for (const auto* word : {"", "sbin", "Sbin", "123", "-&!", "NIFTY.", "NSE:SBIN"}) {
    EXPECT_FALSE(is_symbol_word(word)) << word;
  }
}

TEST(MessageMatching, TheMessageIsTheFirstLineWithSomethingLeft) {
  EXPECT_EQ(alert_message("\n\r\n  \nBUY\nSELL"), "BUY");
  EXPECT_EQ(alert_message("*** \n close long NIFTY \r\n"), "close long NIFTY");
  EXPECT_EQ(alert_message(" \n\n"), "");
}

struct MatchCase {
  MessageRule rule;
  std::string_view message;
  std::optional<std::size_t> end;  // none: no match
};

TEST(MessageMatching, EachKindOfRuleMatchesAtWordBoundaries) {
  const MessageRule buy{"BUY", MessageMatch::Exact, MessageAction::Buy};
  const MessageRule close_long{"CLOSE LONG", MessageMatch::StartsWith, MessageAction::CloseLong};
  const MessageRule exit{"exit", MessageMatch::Contains, MessageAction::ExitAll};
  for (const auto& c : std::initializer_list<MatchCase>{
           {buy, "Buy", 3},
           {buy, "BUY", 3},
           {buy, "BUY: NIFTY", 3},
           {buy, "BUY:", 3},
           {buy, "BUY SBIN", 3},
           {buy, "buy SBIN", 3},
           {buy, "BUY M&M", 3},
           {buy, "buy sbin", std::nullopt},
           {buy, "BUY NIFTY NOW", std::nullopt},
           {buy, "BUY!!", std::nullopt},
           {buy, "BUYING", std::nullopt},
           {buy, "SELL BUY", std::nullopt},
           {close_long, "close long nifty", 10},
           {close_long, "CLOSE LONG", 10},
           {close_long, "CLOSE LONG:NIFTY", 10},
           {close_long, "CLOSE LONGS", std::nullopt},
           {close_long, "PLEASE CLOSE LONG", std::nullopt},
           {exit, "TP hit exit now", 11},
           {exit, "EXIT", 4},
           {exit, "hit exit:NIFTY", 8},
           {exit, "exiting now", std::nullopt},
           {exit, "pre-exit now", std::nullopt},
           {exit, "exiting now then exit", 21},
           {{"***", MessageMatch::Contains, MessageAction::Buy}, "*** BUY", std::nullopt},
           {{" buy\tnow ", MessageMatch::StartsWith, MessageAction::Buy}, "BUY NOW please", 7},
           {{"a.b", MessageMatch::Contains, MessageAction::Buy}, "x axb", std::nullopt},
       }) {
    const auto matches = match_message_rules(std::span(&c.rule, 1), c.message);
    if (!c.end) {
      EXPECT_TRUE(matches.empty()) << c.rule.text << " / " << c.message;
    } else {
      ASSERT_EQ(matches.size(), 1u) << c.rule.text << " / " << c.message;
      EXPECT_EQ(matches[0], (RuleMatch{c.rule.action, *c.end})) << c.message;
    }
  }
}

TEST(MessageMatching, EveryMatchingRuleMustAgreeOnTheAction) {
  const std::vector<MessageRule> rules = {
      {"BUY", MessageMatch::Exact, MessageAction::Buy},
      {"BUY", MessageMatch::Contains, MessageAction::Sell},
      {"LONG", MessageMatch::StartsWith, MessageAction::Buy},
      {"go long", MessageMatch::Contains, MessageAction::Buy},
  };
  const auto differ = message_signal(rules, "BUY");
  ASSERT_FALSE(differ);
  EXPECT_EQ(differ.error().kind, MessageRefusalKind::DifferentActions);
  EXPECT_EQ(differ.error().reason,
            "the message 'BUY' matches rules with different actions in this strategy's message "
            "mapping");

  const auto agree = message_signal(rules, "LONG now go long NIFTY");
  EXPECT_EQ(agree, (MessageSignal{MessageAction::Buy, 4}));

  const auto none = message_signal(rules, "Hello World");
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error().kind, MessageRefusalKind::NoMatch);
  EXPECT_EQ(none.error().reason,
            "the message 'Hello World' matches no rule in this strategy's message mapping");
}

TEST(MessageMatching, AnEmptyMappingStandsForTheBuiltInRules) {
  struct Case {
    std::string_view message;
    std::optional<MessageAction> action;
  };
  for (const auto& c : std::initializer_list<Case>{
           {"buy", MessageAction::Buy},
           {"SELL: NIFTY", MessageAction::Sell},
           {"close long NIFTY", MessageAction::CloseLong},
           {"CLOSE SHORT", MessageAction::CloseShort},
           {"exit all now", MessageAction::ExitAll},
           {"LONG", std::nullopt},
       }) {
    const auto signal = message_signal({}, c.message);
    if (c.action) {
      ASSERT_TRUE(signal) << c.message;
      EXPECT_EQ(signal->action, *c.action) << c.message;
    } else {
      EXPECT_FALSE(signal) << c.message;
    }
  }
}

}  // namespace
}  // namespace zolt::strategy
