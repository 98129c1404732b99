#include <algorithm>
#include <zolt/broker/send_retry.hpp>
#include <zolt/core/timeout.hpp>
#include <zolt/log/log.hpp>

namespace zolt::broker {

namespace {

constexpr std::string_view kTarget = "zolt_broker::retry";

// What the look-ups after an ambiguous send settled: the order, or, when none found it, the
// error that kept one of them from answering (none: every look-up answered "no such order").
struct Lookup {
  std::optional<BrokerOrder> order;
  std::optional<BrokerError> error;
};

Task<Lookup> look_up_after_ambiguous_send(std::shared_ptr<OrderApi> api, std::string tag,
                                          RetryPolicy policy, Clock& clock) {
  const auto lookups = std::max(policy.lookups, 1u);
  Lookup lookup;
  for (std::uint32_t i = 1; i <= lookups; ++i) {
    co_await clock.sleep_for(i == 1 ? policy.first_lookup_delay : policy.later_lookup_delay);
    auto call = api->find_by_tag(tag);
    auto bounded = with_timeout(std::move(call), policy.lookup_timeout, clock);
    auto answer = co_await std::move(bounded);
    if (!answer) {
      // A look-up that hangs is never taken for "no such order".
      lookup.error = BrokerError::unreachable(std::string(kLookupTimedOut));
    } else if (!*answer) {
      lookup.error = std::move(answer->error());
    } else if (**answer) {
      lookup.order = std::move(**answer);
      co_return lookup;
    }
  }
  co_return lookup;
}

BrokerError unsettled(const BrokerError& ambiguous, const BrokerError& lookup) {
  return BrokerError::outcome_unknown(
      ambiguous.detail + "; and the order book could not be checked (" + lookup.text() +
      "). Check the broker's order book before placing it again.");
}

}  // namespace

std::string_view sent_order_id(const SendOutcome& outcome) {
  if (const auto* placed = std::get_if<SendPlaced>(&outcome)) return placed->order_id;
  return std::get<SendFound>(outcome).order.order_id;
}

Task<BrokerResult<SendOutcome>> send_with_retry(std::shared_ptr<OrderApi> api, OrderRequest request,
                                                RetryPolicy policy,
                                                std::shared_ptr<RateLimiter> limiter,
                                                Clock& clock) {
  const auto attempts = std::max(policy.max_attempts, 1u);
  std::optional<BrokerError> last_error;
  for (std::uint32_t attempt = 1; attempt <= attempts; ++attempt) {
    auto slot = rate_limiter_acquire(limiter);
    co_await std::move(slot);
    auto send = api->place(request);
    auto answer = co_await std::move(send);
    if (answer) co_return SendPlaced{std::move(*answer)};
    BrokerError& error = answer.error();
    switch (classify_failed_send(error)) {
      case FailedSend::NotPlaced:
        log::warn(kTarget, "order send failed; retrying", log::kv("tag", request.tag),
                  log::kv("attempt", attempt), log::kv("error", error.text()));
        break;
      case FailedSend::MayExist: {
        auto search = look_up_after_ambiguous_send(api, request.tag, policy, clock);
        auto lookup = co_await std::move(search);
        if (lookup.order) co_return SendFound{std::move(*lookup.order)};
        if (lookup.error) {
          log::error(kTarget, "cannot reconcile; not retrying", log::kv("tag", request.tag),
                     log::kv("error", lookup.error->text()));
          co_return std::unexpected(unsettled(error, *lookup.error));
        }
        log::warn(kTarget, "ambiguous send not found at broker; retrying",
                  log::kv("tag", request.tag), log::kv("lookups", policy.lookups));
        break;
      }
      case FailedSend::Final:
        co_return std::unexpected(std::move(error));
    }
    last_error = std::move(error);
    if (attempt < attempts) {
      co_await clock.sleep_for(policy.backoff * (1u << std::min(attempt - 1, 3u)));
    }
  }
  co_return std::unexpected(std::move(*last_error));
}

}  // namespace zolt::broker
