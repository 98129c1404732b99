#include <algorithm>
#include <zolt/app/ipc_timing.hpp>
#include <zolt/log/log.hpp>

namespace zolt::app {

void log_timing_notice(const TimingNotice& notice) {
  log::event(notice.level, kIpcTimingTarget, notice.message,
             log::kv("command", log::shown(notice.command)), log::kv(notice.unit, notice.amount));
}

std::chrono::nanoseconds elapsed_between(SteadyTime started, SteadyTime now) {
  return std::max(std::chrono::nanoseconds(now - started), std::chrono::nanoseconds::zero());
}

std::optional<TimingNotice> finished_notice(std::string_view command,
                                            std::chrono::nanoseconds elapsed) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  if (seconds < 2) return std::nullopt;
  const auto ms = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
  if (seconds < 10) return TimingNotice{log::Level::Info, kTookOver2s, command, "ms", ms};
  return TimingNotice{log::Level::Warn, kTookOver10s, command, "ms", ms};
}

}  // namespace zolt::app
