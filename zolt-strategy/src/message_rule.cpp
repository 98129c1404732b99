#include <zolt/strategy/message_rule.hpp>

namespace zolt::strategy {

std::span<const MessageRule> built_in_message_rules() {
  static const std::array<MessageRule, 5> kRules = {{
      {"BUY", MessageMatch::Exact, MessageAction::Buy},
      {"SELL", MessageMatch::Exact, MessageAction::Sell},
      {"CLOSE LONG", MessageMatch::StartsWith, MessageAction::CloseLong},
      {"CLOSE SHORT", MessageMatch::StartsWith, MessageAction::CloseShort},
      {"EXIT ALL", MessageMatch::StartsWith, MessageAction::ExitAll},
  }};
  return kRules;
}

json::JsonResult<MessageRule> decode_json(json::Node value, std::type_identity<MessageRule>) {
  auto r = value.object("struct MessageRule");
  if (!r) return std::unexpected(r.error());
  auto text = r->required<std::string>("text");
  auto matching = r->required<MessageMatch>("matching");
  auto action = r->required<MessageAction>("action");
  return r->finish([&] { return MessageRule{*text, *matching, *action}; });
}

void to_json(nlohmann::ordered_json& json, const MessageRule& rule) {
  json = {{"text", rule.text}, {"matching", rule.matching}, {"action", rule.action}};
}

}  // namespace zolt::strategy
