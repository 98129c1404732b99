#include <algorithm>
#include <zolt/broker/rate_limiter.hpp>

namespace zolt::broker {

namespace {

using std::chrono::nanoseconds;

nanoseconds spacing_of(std::uint32_t per_second) {
  if (per_second <= 1) return std::chrono::seconds(1);
  return nanoseconds(1'000'000'000 / per_second);
}

void raise_to(std::atomic<std::uint64_t>& cell, std::uint64_t value) {
  auto current = cell.load();
  while (value > current && !cell.compare_exchange_weak(current, value)) {
  }
}

// Leaves the count of sleepers however the sleep ends, abandoned included.
class Sleeping {
 public:
  explicit Sleeping(std::atomic<std::uint64_t>& waiting) : waiting_(waiting) { ++waiting_; }
  ~Sleeping() { --waiting_; }
  Sleeping(const Sleeping&) = delete;
  Sleeping& operator=(const Sleeping&) = delete;

 private:
  std::atomic<std::uint64_t>& waiting_;
};

template <class Json>
void write(Json& json, const LimiterStats& stats) {
  json = Json::object();
  json["perSecond"] = stats.per_second;
  json["waitingNow"] = stats.waiting_now;
  json["queuedTotal"] = stats.queued_total;
  json["longestWaitMs"] = stats.longest_wait_ms;
}

}  // namespace

void to_json(nlohmann::json& json, const LimiterStats& stats) { write(json, stats); }
void to_json(nlohmann::ordered_json& json, const LimiterStats& stats) { write(json, stats); }

RateLimiter::RateLimiter(std::uint32_t per_second, Clock& clock)
    : clock_(clock), next_(clock.steady_now()), spacing_(spacing_of(per_second)) {}

std::shared_ptr<RateLimiter> rate_limiter_new(std::uint32_t per_second, Clock& clock) {
  return std::make_shared<RateLimiter>(per_second, clock);
}

Task<void> rate_limiter_acquire(std::shared_ptr<RateLimiter> limiter) {
  SteadyTime slot;
  {
    // The lock's queue is the order of the slots; nothing waits while it is held.
    auto guard = co_await limiter->next_mutex_.lock();
    slot = std::max(limiter->next_, limiter->clock_.steady_now());
    limiter->next_ = slot + limiter->spacing_;
  }
  const auto now = limiter->clock_.steady_now();
  if (slot <= now) co_return;
  const auto wait = slot - now;
  ++limiter->queued_;
  raise_to(limiter->longest_wait_ms_,
           static_cast<std::uint64_t>(std::chrono::floor<std::chrono::milliseconds>(wait).count()));
  Sleeping sleeping(limiter->waiting_);
  co_await limiter->clock_.sleep_until(slot);
}

LimiterStats rate_limiter_stats(const RateLimiter& limiter) {
  const auto spacing = std::max<std::int64_t>(limiter.spacing_.count(), 1);
  return {static_cast<std::uint32_t>(1'000'000'000 / spacing), limiter.waiting_.load(),
          limiter.queued_.load(), limiter.longest_wait_ms_.load()};
}

}  // namespace zolt::broker
