#include <mutex>
#include <zolt/core/ist.hpp>
#include <zolt/engine/market_calendar.hpp>

#include "market_calendar_times.hpp"

namespace zolt::engine {
namespace {

// Candidates tried by trading_day_on_or_after: the date and the 59 after it.
constexpr int kTradingDaySearch = 60;

}  // namespace

IstDate add_days(IstDate date, int days) {
  return IstDate{std::chrono::sys_days{date} + std::chrono::days{days}};
}

bool is_weekend(IstDate date) {
  const std::chrono::weekday day{std::chrono::sys_days{date}};
  return day == std::chrono::Saturday || day == std::chrono::Sunday;
}

MarketCalendar::MarketCalendar()
    : pre_open_start_(hms(9, 0)), open_(hms(9, 15)), close_(hms(15, 30)) {}

bool MarketCalendar::is_trading_day(IstDate date) const {
  if (trading_every_day()) return true;
  return !is_weekend(date) && !is_holiday(date);
}

std::optional<IstDate> MarketCalendar::trading_day_on_or_after(IstDate date) const {
  for (int i = 0; i < kTradingDaySearch; ++i) {
    const IstDate candidate = add_days(date, i);
    if (is_trading_day(candidate)) return candidate;
  }
  return std::nullopt;
}

MarketPhase MarketCalendar::market_phase_at(UtcTime now) const {
  const IstDate date = ist_date(now);
  const auto time = ist_time_of_day(now);
  if (is_weekend(date)) return MarketPhase::Weekend;
  if (is_holiday(date)) return MarketPhase::Holiday;
  if (time < pre_open_start_.since_midnight()) return MarketPhase::BeforeOpen;
  if (time < open_.since_midnight()) return MarketPhase::PreOpen;
  if (time < close_.since_midnight()) return MarketPhase::Open;
  return MarketPhase::AfterClose;
}

bool MarketCalendar::is_holiday(IstDate date) const {
  std::shared_lock lock(holidays_mutex_);
  return holidays_.contains(date);
}

std::set<IstDate> MarketCalendar::holidays() const {
  std::shared_lock lock(holidays_mutex_);
  return holidays_;
}

void MarketCalendar::replace_holidays(std::set<IstDate> days) {
  std::unique_lock lock(holidays_mutex_);
  holidays_.swap(days);
}  // `days`, now the old set, is freed after the lock is released

}  // namespace zolt::engine
