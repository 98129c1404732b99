#pragma once
// Routes orders for one account. Every broker adapter and the paper broker implement it; the
// engine cannot tell them apart.
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <zolt/broker/broker_error.hpp>
#include <zolt/broker/broker_order.hpp>
#include <zolt/broker/broker_position.hpp>
#include <zolt/broker/order_change.hpp>
#include <zolt/broker/order_request.hpp>
#include <zolt/core/task.hpp>

namespace zolt::broker {

// Shared by reference counting among the session, the engine and running tasks. Every operation
// may be called from any thread, several at once; an implementation keeps its own state behind
// its own locks. A caller may drop a call at any await point: the implementation leaves no lock
// held and no record half-written. Failures come only as a BrokerError, never as an empty
// success.
class OrderApi {
 public:
  virtual ~OrderApi() = default;

  // The broker kind id of the account ("kite", "flattrade" ...), or "paper". Never empty.
  virtual std::string_view id() const = 0;
  virtual bool is_paper() const { return false; }

  // Sends one new order, once; resending is the send policy's business. Success: the broker's
  // order id, the one it uses everywhere else. The tag must make the order findable by
  // find_by_tag; a tag the broker cannot carry is Rejected before anything is sent. A send that
  // may have reached the broker without a usable answer is OutcomeUnknown, never Rejected.
  virtual Task<BrokerResult<std::string>> place(OrderRequest request) = 0;
  // Asks the broker to change exactly the fields present. Success: the broker took the change.
  virtual Task<BrokerResult<void>> modify(std::string order_id, OrderChange change) = 0;
  // Asks the broker to cancel a working order. Success: the broker took the request.
  virtual Task<BrokerResult<void>> cancel(std::string order_id) = 0;
  // The order book of the day, every status. An entry that cannot be read goes into
  // `unreadable`; it does not fail the call.
  virtual Task<BrokerResult<OrderBook>> orders() = 0;
  // The order sent with exactly this tag (byte for byte), in any status. None is a firm answer
  // that the broker has no such order, on which the order path sends again; an implementation
  // that cannot be sure fails instead. The default scans orders(): the first order with the tag
  // in book order; with none, an unreadable entry whose tag is unknown or equal makes it fail
  // with OutcomeUnknown.
  virtual Task<BrokerResult<std::optional<BrokerOrder>>> find_by_tag(std::string tag);
  // The broker's net positions of the account.
  virtual Task<BrokerResult<std::vector<BrokerPosition>>> positions() = 0;
};

// The default look-up over an order book already fetched; `broker` names the broker in the
// failure text ("{broker} has order {tag} but Dovra cannot read it; check the {broker} order
// book", or, when the unreadable entry's tag is unknown, "{broker} lists an order Dovra cannot
// read; check the {broker} order book").
BrokerResult<std::optional<BrokerOrder>> find_in_order_book(const OrderBook& book,
                                                            std::string_view tag,
                                                            std::string_view broker);

}  // namespace zolt::broker
