#pragma once
// The send policy for new orders: resend a bounded number of times with a growing pause when the
// order surely did not arrive, stop on a refusal, and after an ambiguous send search the order
// book by the request's tag before sending again.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <zolt/broker/broker_error.hpp>
#include <zolt/broker/broker_order.hpp>
#include <zolt/broker/order_api.hpp>
#include <zolt/broker/order_request.hpp>
#include <zolt/broker/rate_limiter.hpp>
#include <zolt/core/clock.hpp>
#include <zolt/core/task.hpp>

namespace zolt::broker {

struct RetryPolicy {
  Milliseconds backoff{0};             // base pause between sends: 1, 2, 4, 8, 8 ... times it
  std::uint32_t max_attempts = 1;      // sends; 0 counts as 1
  Milliseconds first_lookup_delay{0};  // before the first look-up after an ambiguous send
  Milliseconds later_lookup_delay{0};  // before each further look-up
  Milliseconds lookup_timeout{0};      // how long one look-up may take
  std::uint32_t lookups = 1;           // look-ups after one ambiguous send; 0 counts as 1

  friend bool operator==(const RetryPolicy&, const RetryPolicy&) = default;
};

// For entries.
inline constexpr RetryPolicy kEntryRetryPolicy{
    Milliseconds{250}, 3, Milliseconds{600}, Milliseconds{1500}, Milliseconds{3000}, 3};
// For exits, stops, targets, square-offs, the kill switch and manual orders: more sends, longer
// pauses.
inline constexpr RetryPolicy kExitRetryPolicy{
    Milliseconds{400}, 6, Milliseconds{800}, Milliseconds{1500}, Milliseconds{3000}, 3};

// place() answered this order id.
struct SendPlaced {
  std::string order_id;
  friend bool operator==(const SendPlaced&, const SendPlaced&) = default;
};
// A look-up found the order by its tag after an ambiguous send.
struct SendFound {
  BrokerOrder order;
  friend bool operator==(const SendFound&, const SendFound&) = default;
};
using SendOutcome = std::variant<SendPlaced, SendFound>;

// The broker's order id of either outcome.
std::string_view sent_order_id(const SendOutcome& outcome);

inline constexpr std::string_view kLookupTimedOut = "the order book didn't answer in time";

// Sends `request` through `api`, each attempt in a slot of `limiter`, pausing and timing out on
// `clock` (which must outlive the call). The request, and so its tag, never changes between
// attempts. Fails with a final error unchanged, with the last error once the attempts are used
// up, or with OutcomeUnknown "{T}; and the order book could not be checked ({L}). Check the
// broker's order book before placing it again." when an ambiguous send could not be settled.
// Dropping the call abandons the send at its current step. Logs under zolt_broker::retry.
Task<BrokerResult<SendOutcome>> send_with_retry(std::shared_ptr<OrderApi> api, OrderRequest request,
                                                RetryPolicy policy,
                                                std::shared_ptr<RateLimiter> limiter, Clock& clock);

}  // namespace zolt::broker
