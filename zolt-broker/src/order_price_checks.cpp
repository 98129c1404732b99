#include <zolt/broker/order_price_checks.hpp>

namespace zolt::broker {

namespace {

BrokerResult<Decimal> require_present(const std::optional<Decimal>& price,
                                      std::string_view refusal) {
  if (price) return *price;
  return std::unexpected(BrokerError::rejected(std::string(refusal)));
}

}  // namespace

BrokerResult<Decimal> require_limit_price(std::optional<Decimal> price) {
  return require_present(price, kLimitWithoutPrice);
}

BrokerResult<Decimal> require_stop_limit_price(std::optional<Decimal> price) {
  return require_present(price, kStopLimitWithoutPrice);
}

BrokerResult<Decimal> require_trigger_price(const OrderRequest& request) {
  return require_present(request.trigger_price, kStopWithoutTrigger);
}

BrokerResult<void> require_order_prices(const OrderRequest& request) {
  BrokerResult<Decimal> checked = Decimal{};
  switch (request.order_type) {
    case OrderType::Market:
      break;
    case OrderType::Limit:
      checked = require_limit_price(request.price);
      break;
    case OrderType::Sl:
      checked = require_stop_limit_price(request.price);
      if (checked) checked = require_trigger_price(request);
      break;
    case OrderType::SlM:
      checked = require_trigger_price(request);
      break;
  }
  if (!checked) return std::unexpected(std::move(checked.error()));
  return {};
}

}  // namespace zolt::broker
