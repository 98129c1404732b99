#include <fmt/format.h>

#include <algorithm>
#include <zolt/broker/gtt_validation.hpp>

namespace zolt::broker {

namespace {

constexpr std::string_view kLastPriceNotPositive = "last_price must be above zero";
constexpr std::string_view kTriggerNotPositive = "trigger values must be above zero";
constexpr std::string_view kOrderIncomplete =
    "each order needs a quantity and a LIMIT price above zero";
constexpr std::string_view kTwoLegAround =
    "a two-leg GTT needs the lower trigger below the last price and the upper one above it";
constexpr std::string_view kSingleAtLastPrice = "the trigger can't equal the last price";

bool positive(const Decimal& value) { return value.sign() > 0; }

std::optional<std::string> triggers_against_last_price(const Gtt& gtt) {
  const auto& triggers = gtt.trigger_values;
  if (gtt.kind == GttKind::TwoLeg) {
    if (triggers[0] < gtt.last_price && gtt.last_price < triggers[1]) return std::nullopt;
    return std::string(kTwoLegAround);
  }
  if (triggers[0] != gtt.last_price) return std::nullopt;
  return std::string(kSingleAtLastPrice);
}

}  // namespace

std::optional<std::string> gtt_validate(const Gtt& gtt) {
  const std::size_t legs = gtt.kind == GttKind::TwoLeg ? 2 : 1;
  if (gtt.trigger_values.size() != legs || gtt.orders.size() != legs) {
    return fmt::format("a {} GTT needs {} trigger value(s) and {} order(s)",
                       json::enum_text(gtt.kind), legs, legs);
  }
  if (!positive(gtt.last_price)) return std::string(kLastPriceNotPositive);
  if (!std::ranges::all_of(gtt.trigger_values, positive)) return std::string(kTriggerNotPositive);
  const auto complete = [](const GttOrder& order) {
    return order.quantity != 0 && positive(order.price);
  };
  if (!std::ranges::all_of(gtt.orders, complete)) return std::string(kOrderIncomplete);
  return triggers_against_last_price(gtt);
}

std::optional<std::string> gtt_support_check(BrokerKind broker, GttKind kind) {
  switch (broker) {
    case BrokerKind::Kite:
    case BrokerKind::Fyers:
    case BrokerKind::Groww:
      return std::nullopt;
    case BrokerKind::Dhan:
    case BrokerKind::Upstox:
    case BrokerKind::AngelOne:
      if (kind == GttKind::Single) return std::nullopt;
      return fmt::format("{} offers only single-trigger GTT orders in its API.",
                         broker_kind_text(broker));
    default:
      return fmt::format("{} has no GTT orders in its API.", broker_kind_text(broker));
  }
}

BrokerResult<Exchange> require_known_exchange(std::string_view text) {
  if (const auto exchange = exchange_parse(text)) return *exchange;
  return std::unexpected(BrokerError::rejected(instrument_key_error_message(text)));
}

}  // namespace zolt::broker
