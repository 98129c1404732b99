#pragma once
// The closing-auction exit window of a strategy: from its `casExit` start to the F&O close, on
// dates that have a closing-auction session.
#include <chrono>
#include <cstdint>
#include <optional>
#include <zolt/engine/market_calendar.hpp>
#include <zolt/strategy/strategy.hpp>
#include <zolt/strategy/time_of_day.hpp>

namespace zolt::engine {

struct CasExitPlan {
  std::uint32_t atr_length = 10;           // 5 with shorterClosing
  double atr_multiplier = 3.0;             // 2.0 with shorterClosing
  std::chrono::seconds candle_length{60};  // timeframeMinutes x 60, 0 minutes counted as 1
  strategy::CasExit settings;
  std::int64_t window_start = 0;  // UTC epoch seconds of the date at the `casExit` start

  friend bool operator==(const CasExitPlan&, const CasExitPlan&) = default;
};

// The plan while `time` (the IST time of day on the IST `date`) lies in the strategy's window:
// at or after its start and before the F&O session end of the date (`fo_session_end_setting`
// overrides the dated table). None without `casExit`, before 2026-08-03 and outside the window.
std::optional<CasExitPlan> cas_exit_window(
    const std::optional<strategy::TimeOfDay>& fo_session_end_setting,
    const strategy::Strategy& strategy, IstDate date, std::chrono::nanoseconds time);

}  // namespace zolt::engine
