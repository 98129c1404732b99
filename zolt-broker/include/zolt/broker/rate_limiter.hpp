#pragma once
// A pacer that hands out request slots evenly spaced in time: with an allowance of n a second,
// two slots are at least 1/n second apart. Nothing is refused and no credit builds up while idle;
// callers that come faster than the allowance wait longer, in the order they arrived.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <zolt/core/async_mutex.hpp>
#include <zolt/core/clock.hpp>
#include <zolt/core/task.hpp>

namespace zolt::broker {

struct LimiterStats {
  std::uint32_t per_second = 0;  // 1 s divided by the spacing (a zero spacing counts as 1 ns)
  std::uint64_t waiting_now = 0;
  std::uint64_t queued_total = 0;  // callers that had to wait at all
  std::uint64_t longest_wait_ms = 0;

  friend bool operator==(const LimiterStats&, const LimiterStats&) = default;
};

// Members perSecond, waitingNow, queuedTotal, longestWaitMs.
void to_json(nlohmann::json& json, const LimiterStats& stats);
void to_json(nlohmann::ordered_json& json, const LimiterStats& stats);

class RateLimiter {
 public:
  // n of 0 or 1 gives one slot a second; otherwise 1e9 / n nanoseconds, the fraction dropped.
  // The first slot is now. `clock` must outlive the limiter.
  RateLimiter(std::uint32_t per_second, Clock& clock);
  RateLimiter(const RateLimiter&) = delete;
  RateLimiter& operator=(const RateLimiter&) = delete;

  std::chrono::nanoseconds spacing() const { return spacing_; }

 private:
  friend Task<void> rate_limiter_acquire(std::shared_ptr<RateLimiter> limiter);
  friend LimiterStats rate_limiter_stats(const RateLimiter& limiter);

  Clock& clock_;
  AsyncMutex next_mutex_;  // guards next_; its waiters are served in arrival order
  SteadyTime next_;
  std::atomic<std::uint64_t> waiting_{0};
  std::atomic<std::uint64_t> queued_{0};
  std::atomic<std::uint64_t> longest_wait_ms_{0};
  std::chrono::nanoseconds spacing_;
};

std::shared_ptr<RateLimiter> rate_limiter_new(std::uint32_t per_second,
                                              Clock& clock = system_clock());
// Completes at the caller's slot; never fails. A caller dropped while it sleeps still uses up its
// slot, so the callers behind it keep their places.
Task<void> rate_limiter_acquire(std::shared_ptr<RateLimiter> limiter);
// Read without the limiter's lock: may show a caller between two of its counter updates.
LimiterStats rate_limiter_stats(const RateLimiter& limiter);

}  // namespace zolt::broker
