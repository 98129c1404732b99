#pragma once
// What is said about dispatches that hold the calling thread for long: when one ends after 2 s
// or more, and while one is still running after 2 s and after 10 s.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <zolt/core/clock.hpp>
#include <zolt/log/level.hpp>

namespace zolt::app {

inline constexpr std::string_view kIpcTimingTarget = "zolt_app_lib::ipc_timing";
inline constexpr std::string_view kTookOver2s = "IPC command took over 2 s";
inline constexpr std::string_view kTookOver10s = "IPC command took over 10 s";
inline constexpr std::string_view kRunningAfter2s =
    "IPC command started and still running after 2 s";
inline constexpr std::string_view kRunningAfter10s = "IPC command still running after 10 s";

// One line to log: the message, the command, and the milliseconds ("ms") or seconds ("secs").
struct TimingNotice {
  log::Level level;
  std::string_view message;
  std::string_view command;
  std::string_view unit;
  std::uint64_t amount;
};

using TimingLog = std::function<void(const TimingNotice&)>;

// Writes the notice with the target kIpcTimingTarget, the command shown without quotes.
void log_timing_notice(const TimingNotice& notice);

// The time from `started` to `now`; zero when the clock reads earlier than `started`.
std::chrono::nanoseconds elapsed_between(SteadyTime started, SteadyTime now);

// What a dispatch that took `elapsed` logs when it ends: nothing under 2 whole seconds.
std::optional<TimingNotice> finished_notice(std::string_view command,
                                            std::chrono::nanoseconds elapsed);

}  // namespace zolt::app
