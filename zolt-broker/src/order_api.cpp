#include <fmt/format.h>

#include <algorithm>
#include <zolt/broker/order_api.hpp>

namespace zolt::broker {

namespace {

// The broker's display name for the account's id ("Zerodha" for kite); the id itself otherwise.
std::string_view broker_name(std::string_view id) {
  const auto kind = broker_kind_parse(id);
  return kind ? broker_kind_text(*kind) : id;
}

}  // namespace

BrokerResult<std::optional<BrokerOrder>> find_in_order_book(const OrderBook& book,
                                                            std::string_view tag,
                                                            std::string_view broker) {
  const auto found = std::ranges::find_if(
      book.orders, [&](const BrokerOrder& order) { return order.tag && *order.tag == tag; });
  if (found != book.orders.end()) return *found;
  // An entry the book could not read may be the order asked for: "none" would let the order
  // path send it a second time.
  for (const auto& entry : book.unreadable) {
    if (!entry.tag) {
      return std::unexpected(BrokerError::outcome_unknown(
          fmt::format("{0} lists an order Dovra cannot read; check the {0} order book", broker)));
    }
    if (*entry.tag == tag) {
      return std::unexpected(BrokerError::outcome_unknown(fmt::format(
          "{0} has order {1} but Dovra cannot read it; check the {0} order book", broker, tag)));
    }
  }
  return std::nullopt;
}

Task<BrokerResult<std::optional<BrokerOrder>>> OrderApi::find_by_tag(std::string tag) {
  auto book = co_await orders();
  if (!book) co_return std::unexpected(std::move(book.error()));
  co_return find_in_order_book(*book, tag, broker_name(id()));
}

}  // namespace zolt::broker
