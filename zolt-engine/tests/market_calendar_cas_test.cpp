#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <optional>
#include <zolt/engine/market_calendar_cas.hpp>

#include "market_calendar_test_support.hpp"

namespace zolt::engine {
namespace {

using namespace std::chrono_literals;
using namespace testing;

strategy::Strategy with_cas_exit(std::uint32_t timeframe_minutes, bool shorter_closing) {
  strategy::Strategy strategy;
  strategy.config.advanced.shorter_closing = shorter_closing;
  strategy.config.advanced.cas_exit.emplace();
  strategy.config.advanced.cas_exit->start = time_of_day(15, 15);
  strategy.config.advanced.cas_exit->timeframe_minutes = timeframe_minutes;
  return strategy;
}

std::chrono::nanoseconds at(int hour, int minute, int second = 0, int millis = 0) {
  return std::chrono::hours{hour} + std::chrono::minutes{minute} + std::chrono::seconds{second} +
         std::chrono::milliseconds{millis};
}

TEST(MarketCalendarCas, WindowRunsFromTheStartToTheFoClose) {
  const strategy::Strategy strategy = with_cas_exit(1, false);
  const std::optional<strategy::TimeOfDay> none;
  const std::optional<strategy::TimeOfDay> close_at_1535 = time_of_day(15, 35);
  struct Case {
    std::optional<strategy::TimeOfDay> setting;
    IstDate date;
    std::chrono::nanoseconds time;
    bool open;
  };
  for (const auto& [setting, date, time, open] : std::initializer_list<Case>{
           // No closing-auction session before 2026-08-03, whatever the setting.
           {none, 2026y / 8 / 2, at(15, 20), false},
           {close_at_1535, 2026y / 8 / 2, at(15, 20), false},
           {none, 2026y / 8 / 3, at(15, 14, 59, 999), false},
           {none, 2026y / 8 / 3, at(15, 15), true},
           {none, 2026y / 8 / 3, at(15, 39, 59, 999), true},
           {none, 2026y / 8 / 3, at(15, 40), false},
           {none, 2026y / 12 / 6, at(15, 39), true},
           {none, 2026y / 12 / 6, at(15, 40), false},
           {none, 2026y / 12 / 7, at(15, 44, 59), true},
           {none, 2026y / 12 / 7, at(15, 45), false},
           {close_at_1535, 2026y / 12 / 7, at(15, 34, 59), true},
           {close_at_1535, 2026y / 12 / 7, at(15, 35), false}}) {
    EXPECT_EQ(cas_exit_window(setting, strategy, date, time).has_value(), open)
        << format_date(date) << " " << time.count();
  }
  EXPECT_FALSE(cas_exit_window(none, strategy::Strategy{}, 2026y / 8 / 3, at(15, 20)));
}

TEST(MarketCalendarCas, PlanFollowsShorterClosingAndTimeframe) {
  struct Case {
    std::uint32_t timeframe_minutes;
    bool shorter_closing;
    std::uint32_t atr_length;
    double atr_multiplier;
    std::chrono::seconds candle_length;
  };
  for (auto [timeframe, shorter, length, multiplier, candle] : std::initializer_list<Case>{
           {0, false, 10, 3.0, 60s}, {1, false, 10, 3.0, 60s}, {5, true, 5, 2.0, 300s}}) {
    const strategy::Strategy strategy = with_cas_exit(timeframe, shorter);
    const auto plan = cas_exit_window(std::nullopt, strategy, 2026y / 8 / 3, at(15, 20));
    ASSERT_TRUE(plan.has_value()) << timeframe;
    EXPECT_EQ(*plan, (CasExitPlan{length, multiplier, candle, *strategy.config.advanced.cas_exit,
                                  1785750300}))  // 2026-08-03T09:45:00Z, 15:15 IST
        << timeframe;
  }
}

}  // namespace
}  // namespace zolt::engine
