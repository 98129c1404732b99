#include <fmt/format.h>

#include <algorithm>
#include <zolt/paper/margin_estimate.hpp>
#include <zolt/paper/paper_broker.hpp>

#include "book_rules.hpp"
#include "paper_texts.hpp"

namespace zolt::paper {

namespace {

std::string_view order_type_word(OrderType type) {
  switch (type) {
    case OrderType::Market:
      return "MARKET";
    case OrderType::Limit:
      return "LIMIT";
    case OrderType::Sl:
      return "SL";
    case OrderType::SlM:
      return "SL-M";
  }
  return "";
}

bool positive(const std::optional<Decimal>& value) { return value && value->sign() > 0; }

// The first refusal of the request's own fields, if any.
std::optional<std::string> request_refusal(const broker::OrderRequest& request) {
  if (request.quantity == 0) return std::string(kQuantityNotPositive);
  const auto type = request.order_type;
  if ((type == OrderType::Limit || type == OrderType::Sl) && !positive(request.price)) {
    return fmt::format(fmt::runtime(kNeedsPrice), order_type_word(type));
  }
  if ((type == OrderType::Sl || type == OrderType::SlM) && !positive(request.trigger_price)) {
    return fmt::format(fmt::runtime(kNeedsTriggerPrice), order_type_word(type));
  }
  return std::nullopt;
}

// Whole rupees, half to even, plain digits.
std::string rupees(const Decimal& amount) { return amount.round_dp(0).text(); }

broker::BrokerOrder new_order(std::string order_id, const broker::OrderRequest& request,
                              UtcTime now) {
  broker::BrokerOrder order;
  order.order_id = std::move(order_id);
  order.mode = TradingMode::Paper;
  order.tag = request.tag;
  order.key = request.key;
  order.side = request.side;
  order.quantity = request.quantity;
  order.order_type = request.order_type;
  order.product = request.product;
  order.price = request.price;
  order.trigger_price = request.trigger_price;
  const bool stop = request.order_type == OrderType::Sl || request.order_type == OrderType::SlM;
  order.status = stop ? OrderStatus::TriggerPending : OrderStatus::Open;
  order.placed_at = now;
  order.updated_at = now;
  return order;
}

}  // namespace

Task<broker::BrokerResult<std::string>> PaperBroker::place(broker::OrderRequest request) {
  if (auto refusal = request_refusal(request)) {
    co_return std::unexpected(broker::BrokerError::rejected(std::move(*refusal)));
  }
  std::string order_id;
  {
    // From the funds check until the order is in the book, no other order can pass a check on
    // the same free funds.
    auto locking = booking_.lock();
    auto booking = co_await std::move(locking);
    if (auto refusal = co_await funds_refusal(request)) {
      co_return std::unexpected(broker::BrokerError::rejected(std::move(*refusal)));
    }
    co_await ensure_tick_size(request.key);
    const auto now = clock_.now();
    order_id = fmt::format("PAPER-{}", next_order_no_.fetch_add(1));
    auto order = new_order(order_id, request, now);
    report(order);
    std::lock_guard lock(orders_mutex_);
    orders_.put(std::move(order));
  }
  match_latest_price(request.key);
  co_return order_id;
}

Task<std::optional<std::string>> PaperBroker::funds_refusal(broker::OrderRequest request) {
  const auto net = net_quantity(request.key, request.product);
  const auto signed_order = signed_quantity(request.side, request.quantity);
  const bool opposite = net != 0 && (net < 0) != (signed_order < 0);
  const auto held = capped_magnitude(net);
  const std::uint32_t opening =
      opposite ? (request.quantity > held ? request.quantity - held : 0) : request.quantity;
  if (opening == 0) co_return std::nullopt;  // it only reduces a position

  std::optional<Decimal> reference = request.price;
  if (!reference) {
    if (auto latest = ltp_cache_get(*market_, request.key)) reference = latest->ltp;
  }
  if (!reference) reference = request.trigger_price;
  if (!reference) co_return std::nullopt;  // nothing to value it at yet

  const auto account = paper_account();
  auto book = paper_exposures(std::nullopt);
  const Decimal used = co_await paper_used_margin(std::move(book.exposures));
  const Decimal available = account.capital + book.realised - used;

  Decimal need;
  if (span() && derivative_exchange(request.key.exchange)) {
    const PaperExposure order{request.key,      *reference,
                              request.quantity, opposite ? std::min(request.quantity, held) : 0,
                              request.side,     request.product};
    auto with_order = paper_exposures(order);
    const Decimal used_with_order = co_await paper_used_margin(std::move(with_order.exposures));
    need = std::max(used_with_order - used, Decimal());
  } else {
    const auto strike = co_await paper_option_strike(request.key);
    need = paper_margin_estimate(account, request.key, request.product, request.side, opening,
                                 *reference, strike);
  }
  if (need <= available) co_return std::nullopt;
  co_return fmt::format(fmt::runtime(kInsufficientFunds), rupees(need),
                        rupees(std::max(available, Decimal())), rupees(account.capital));
}

}  // namespace zolt::paper
