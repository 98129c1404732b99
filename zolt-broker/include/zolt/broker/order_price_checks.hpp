#pragma once
// The price fields a new order must carry for its order type, checked while an adapter builds its
// broker request, before anything is sent. Only presence is checked: a zero or negative price is
// the broker's to judge.
#include <optional>
#include <string_view>
#include <zolt/broker/broker_error.hpp>
#include <zolt/broker/order_request.hpp>
#include <zolt/core/decimal.hpp>

namespace zolt::broker {

inline constexpr std::string_view kLimitWithoutPrice = "limit order without a price";
inline constexpr std::string_view kStopLimitWithoutPrice = "stop-limit order without a price";
inline constexpr std::string_view kStopWithoutTrigger = "stop order without a trigger";

// The price, or Rejected carrying kLimitWithoutPrice.
BrokerResult<Decimal> require_limit_price(std::optional<Decimal> price);
// The price, or Rejected carrying kStopLimitWithoutPrice.
BrokerResult<Decimal> require_stop_limit_price(std::optional<Decimal> price);
// The request's trigger price, or Rejected carrying kStopWithoutTrigger.
BrokerResult<Decimal> require_trigger_price(const OrderRequest& request);

// The checks of the request's order type in their order: none for MARKET, the limit price for
// LIMIT, the stop-limit price then the trigger for SL, the trigger for SL_M.
BrokerResult<void> require_order_prices(const OrderRequest& request);

}  // namespace zolt::broker
