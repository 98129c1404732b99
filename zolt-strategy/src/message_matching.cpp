#include <fmt/format.h>
#include <re2/re2.h>

#include <optional>
#include <zolt/strategy/message_matching.hpp>

namespace zolt::strategy {
namespace {

constexpr std::string_view kSymbolWord = "[A-Z0-9!&-]*[A-Z][A-Z0-9!&-]*";

bool is_kept(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '!' ||
         c == '&' || c == '-' || c == '.' || c == ':';
}

// The rule's text is compared without regard to case; what may follow it keeps its own case
// (a symbol word is in capitals).
std::string rule_pattern(MessageMatch matching, std::string_view text) {
  const auto quoted = RE2::QuoteMeta(re2::StringPiece(text.data(), text.size()));
  switch (matching) {
    case MessageMatch::Exact:
      return fmt::format("((?i:{}))(?::.*| {})?", quoted, kSymbolWord);
    case MessageMatch::StartsWith:
      return fmt::format("^((?i:{}))(?:$|[ :])", quoted);
    case MessageMatch::Contains:
      return fmt::format("(?:^| )((?i:{}))(?:$|[ :])", quoted);
  }
  return {};
}

// Where the rule's match ends in the message, if it matches.
std::optional<std::size_t> match_end(const MessageRule& rule, std::string_view message) {
  const auto text = normalize_message_text(rule.text);
  if (text.empty()) return std::nullopt;
  RE2::Options options;
  options.set_dot_nl(true);
  const RE2 pattern(rule_pattern(rule.matching, text), options);
  const re2::StringPiece subject(message.data(), message.size());
  re2::StringPiece found;
  const bool matched = rule.matching == MessageMatch::Exact
                           ? RE2::FullMatch(subject, pattern, &found)
                           : RE2::PartialMatch(subject, pattern, &found);
  if (!matched) return std::nullopt;
  return static_cast<std::size_t>(found.data() - message.data()) + found.size();
}

}  // namespace

std::string normalize_message_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool gap = false;
  for (const char c : text) {
    if (!is_kept(c)) {
      gap = true;
      continue;
    }
    if (gap && !out.empty()) out += ' ';
    gap = false;
    out += c;
  }
  return out;
}

bool is_symbol_word(std::string_view word) {
  static const RE2 kPattern{std::string(kSymbolWord)};
  return RE2::FullMatch(re2::StringPiece(word.data(), word.size()), kPattern);
}

std::string alert_message(std::string_view alert_text) {
  while (true) {
    const auto line_end = alert_text.find('\n');
    auto message = normalize_message_text(alert_text.substr(0, line_end));
    if (!message.empty() || line_end == std::string_view::npos) return message;
    alert_text.remove_prefix(line_end + 1);
  }
}

std::vector<RuleMatch> match_message_rules(std::span<const MessageRule> rules,
                                           std::string_view message) {
  std::vector<RuleMatch> matches;
  for (const auto& rule : rules) {
    if (const auto end = match_end(rule, message)) matches.push_back({rule.action, *end});
  }
  return matches;
}

std::expected<MessageSignal, MessageRefusal> message_signal(std::span<const MessageRule> rules,
                                                            std::string_view message) {
  const auto matches =
      match_message_rules(rules.empty() ? built_in_message_rules() : rules, message);
  if (matches.empty()) {
    return std::unexpected(MessageRefusal{
        MessageRefusalKind::NoMatch, fmt::format(fmt::runtime(kMessageMatchesNoRule), message)});
  }
  for (const auto& match : matches) {
    if (match.action != matches.front().action) {
      return std::unexpected(
          MessageRefusal{MessageRefusalKind::DifferentActions,
                         fmt::format(fmt::runtime(kMessageMatchesDifferentActions), message)});
    }
  }
  return MessageSignal{matches.front().action, matches.front().end};
}

}  // namespace zolt::strategy
