#pragma once
// How a strategy's message mapping turns an alert's plain message into a signal.
#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include <zolt/strategy/message_rule.hpp>

namespace zolt::strategy {

// Refusals of a message; {} is the message as normalised, in its own case.
inline constexpr std::string_view kMessageMatchesNoRule =
    "the message '{}' matches no rule in this strategy's message mapping";
inline constexpr std::string_view kMessageMatchesDifferentActions =
    "the message '{}' matches rules with different actions in this strategy's message mapping";

// ASCII letters and digits and ! & - . : stay; every other character (white space, other
// punctuation, symbols, letters outside ASCII) becomes a space; runs of spaces become one and
// none is left at either end.
std::string normalize_message_text(std::string_view text);

// At least one capital A-Z, and only capitals, digits, "!", "&" and "-": "SBIN", "M&M".
bool is_symbol_word(std::string_view word);

// The normalised form of the first line (lines end at "\n", a "\r" before it dropped) whose
// normalised form is not empty; empty when there is none.
std::string alert_message(std::string_view alert_text);

struct RuleMatch {
  MessageAction action;
  std::size_t end;  // byte position in the message where the match ends

  friend bool operator==(const RuleMatch&, const RuleMatch&) = default;
};

// Every rule, in list order, tested against a normalised message; the matches in that order.
// A rule whose normalised text is empty never matches.
std::vector<RuleMatch> match_message_rules(std::span<const MessageRule> rules,
                                           std::string_view message);

struct MessageSignal {
  MessageAction action;
  std::size_t match_end;  // where the first match ends; the instrument may follow

  friend bool operator==(const MessageSignal&, const MessageSignal&) = default;
};

enum class MessageRefusalKind : std::uint8_t { NoMatch, DifferentActions };
struct MessageRefusal {
  MessageRefusalKind kind;
  std::string reason;
};

// The signal of a normalised message under a strategy's rules; an empty list stands for the
// built-in rules. Refused when no rule matches, or when matching rules differ in their action.
std::expected<MessageSignal, MessageRefusal> message_signal(std::span<const MessageRule> rules,
                                                            std::string_view message);

}  // namespace zolt::strategy
