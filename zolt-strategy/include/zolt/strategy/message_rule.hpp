#pragma once
// The message mapping: words to look for in an alert's message, how they must occur, and the
// signal they stand for.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <type_traits>
#include <zolt/core/json_reader.hpp>
#include <zolt/strategy/enum_json.hpp>

namespace zolt::strategy {

enum class MessageMatch : std::uint8_t {
  Exact,       // the whole message; or the text then ":" and anything; or one symbol word after
  StartsWith,  // the text at the start, followed by the end, a space or a colon
  Contains,    // the first occurrence at a word start, followed by the end, a space or a colon
};
constexpr auto json_enum_texts(std::type_identity<MessageMatch>) {
  using E = json::EnumText<MessageMatch>;
  return std::array{E{MessageMatch::Exact, "exact"}, E{MessageMatch::StartsWith, "starts_with"},
                    E{MessageMatch::Contains, "contains"}};
}

// The signal a matching message gives; Ignore records the alert and places no order.
enum class MessageAction : std::uint8_t { Buy, Sell, CloseLong, CloseShort, ExitAll, Ignore };
constexpr auto json_enum_texts(std::type_identity<MessageAction>) {
  using E = json::EnumText<MessageAction>;
  using enum MessageAction;
  return std::array{E{Buy, "buy"},
                    E{Sell, "sell"},
                    E{CloseLong, "close_long"},
                    E{CloseShort, "close_short"},
                    E{ExitAll, "exit_all"},
                    E{Ignore, "ignore"}};
}

struct MessageRule {
  std::string text;  // compared after normalisation, without regard to ASCII letter case
  MessageMatch matching = MessageMatch::Exact;
  MessageAction action = MessageAction::Buy;

  friend bool operator==(const MessageRule&, const MessageRule&) = default;
};

// The rules that stand in for a strategy's empty mapping: BUY, SELL (exact), CLOSE LONG,
// CLOSE SHORT, EXIT ALL (starts with).
std::span<const MessageRule> built_in_message_rules();

json::JsonResult<MessageRule> decode_json(json::Node value, std::type_identity<MessageRule>);
// {"text","matching","action"}.
void to_json(nlohmann::ordered_json& json, const MessageRule& rule);

}  // namespace zolt::strategy
