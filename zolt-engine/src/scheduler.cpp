#include <algorithm>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <boost/asio/this_coro.hpp>
#include <cstddef>
#include <utility>
#include <zolt/core/ist.hpp>
#include <zolt/engine/market_calendar_hours.hpp>
#include <zolt/engine/scheduler.hpp>
#include <zolt/log/log.hpp>

namespace zolt::engine {
namespace {

constexpr int kPlannedDays = 400;
// The longest sleep between checks, so that a clock change or a resume from sleep is noticed.
constexpr std::chrono::seconds kLongestWait{30};

struct DueRun {
  std::size_t job;
  bool run;  // false: skipped, woke too late
};

// The runs that have come due at `now`; each due job's next run is planned from `now`.
std::vector<DueRun> take_due_runs(std::vector<ScheduledJob>& jobs, const MarketCalendar& calendar,
                                  PreciseTime now) {
  std::vector<DueRun> due;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    ScheduledJob& job = jobs[i];
    if (!job.next_run || now < *job.next_run) continue;
    due.push_back({i, now - *job.next_run <= job.grace});
    job.next_run = next_job_run(job, calendar, now);
  }
  return due;
}

std::chrono::nanoseconds time_to_next_run(const std::vector<ScheduledJob>& jobs, PreciseTime now) {
  std::chrono::nanoseconds wait = kLongestWait;
  for (const ScheduledJob& job : jobs) {
    if (job.next_run) wait = std::min(wait, *job.next_run - now);
  }
  return std::max(wait, std::chrono::nanoseconds{0});
}

}  // namespace

std::optional<PreciseTime> next_job_run(const ScheduledJob& job, const MarketCalendar& calendar,
                                        PreciseTime now) {
  const IstDate today = ist_date(now);
  for (int i = 0; i < kPlannedDays; ++i) {
    const IstDate day = add_days(today, i);
    if (job.trading_days_only && !calendar.is_trading_day(day)) continue;
    const PreciseTime planned = ist_datetime(day, job.at);
    if (planned > now) return planned;
  }
  return std::nullopt;
}

Task<void> run_scheduler(std::vector<ScheduledJob> jobs,
                         std::shared_ptr<const MarketCalendar> calendar,
                         Watch<bool>::Receiver shutdown, Clock& clock) {
  using namespace boost::asio::experimental::awaitable_operators;
  const auto executor = co_await boost::asio::this_coro::executor;
  for (;;) {
    for (const DueRun& due : take_due_runs(jobs, *calendar, clock.now())) {
      const ScheduledJob& job = jobs[due.job];
      if (!due.run) {
        log::warn(kSchedulerLogTarget, kJobSkipped, log::kv("job", job.name));
        continue;
      }
      log::info(kSchedulerLogTarget, kJobRunning, log::kv("job", job.name));
      boost::asio::co_spawn(executor, job.action(), boost::asio::detached);
    }

    const auto wait = time_to_next_run(jobs, clock.now());
    auto sleep = clock.sleep_until(clock.steady_now() + wait);
    auto signal = shutdown.changed();
    auto either = std::move(sleep) || std::move(signal);
    const auto woke = co_await std::move(either);
    if (woke.index() == 0) continue;
    // The signal changed: false checks again at once; true or a closed watch ends the task.
    if (!std::get<1>(woke) || shutdown.get()) co_return;
  }
}

}  // namespace zolt::engine
