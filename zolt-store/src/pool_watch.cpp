#include <zolt/log/log.hpp>
#include <zolt/store/pool_watch.hpp>

namespace zolt::store {

void PoolWatch::check(sql::PoolCounters counters, SteadyTime now) {
  const bool exhausted = counters.idle == 0 && counters.open >= kPoolWatchLimit;
  if (exhausted) {
    if (!busy_since_) {
      busy_since_ = now;
    } else if (!warned_ && now - *busy_since_ >= kPoolWatchThreshold) {
      // Set whether or not the filter lets the record through, so a spell warns once at most.
      warned_ = true;
      log::warn(kPoolWatchTarget, kPoolExhausted, log::kv("connections", counters.open));
    }
    return;
  }
  if (busy_since_ && warned_) {
    const auto secs = static_cast<std::uint64_t>(
        std::chrono::floor<std::chrono::seconds>(now - *busy_since_).count());
    log::info(kPoolWatchTarget, kPoolFreeAgain, log::kv("secs", secs));
  }
  busy_since_.reset();
  warned_ = false;
}

Task<void> pool_watch_task(std::function<std::optional<sql::PoolCounters>()> read_pool,
                           Clock& clock) {
  PoolWatch watch;
  for (;;) {
    co_await clock.sleep_for(kPoolWatchPeriod);
    if (const auto counters = read_pool()) watch.check(*counters, clock.steady_now());
  }
}

}  // namespace zolt::store
