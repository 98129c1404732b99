#pragma once
// Jobs at a wall-clock time of day in IST, once a day or once a trading day, run by one
// background task on the injected Clock.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <zolt/core/clock.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/watch.hpp>
#include <zolt/engine/market_calendar.hpp>
#include <zolt/strategy/time_of_day.hpp>

namespace zolt::engine {

inline constexpr std::string_view kSchedulerLogTarget = "zolt_engine::scheduler";
inline constexpr std::string_view kJobRunning = "scheduler: running job";
inline constexpr std::string_view kJobSkipped = "scheduler: skipped job (woke too late)";

struct ScheduledJob {
  std::string name;  // shown in the log lines
  // The most a run may start after its planned instant; a later wake skips the run.
  std::chrono::nanoseconds grace{0};
  strategy::TimeOfDay at;  // IST
  bool trading_days_only = false;
  // Makes the work of one run, which the scheduler spawns and never waits for: runs of a job
  // may overlap, and their errors are the action's own.
  std::function<Task<void>()> action;
  // None when no run could be planned: the job is never due again.
  std::optional<PreciseTime> next_run;
};

// The first instant strictly after `now` at which the job is planned, looking at most 400 IST
// dates ahead from now's; none when no date qualifies.
std::optional<PreciseTime> next_job_run(const ScheduledJob& job, const MarketCalendar& calendar,
                                        PreciseTime now);

// Runs the jobs (each with its next run already planned) until `shutdown` turns true or its
// sender is gone. Wakes at least every 30 seconds; a due run that is later than its grace is
// skipped with a warning. Either way the job's next run is planned from the moment of waking,
// so a long sleep of the computer costs the missed runs, never a burst of them.
Task<void> run_scheduler(std::vector<ScheduledJob> jobs,
                         std::shared_ptr<const MarketCalendar> calendar,
                         Watch<bool>::Receiver shutdown, Clock& clock);

}  // namespace zolt::engine
