#pragma once
// The one market calendar of the process: which India Standard Time dates are trading days and
// where the cash market stands at an instant. Shared by the engine, the commands, the scheduler
// and the keep-awake; every member is safe to call from any thread at once.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <shared_mutex>
#include <type_traits>
#include <zolt/core/json_reader.hpp>
#include <zolt/core/time.hpp>
#include <zolt/strategy/time_of_day.hpp>

namespace zolt::engine {

using IstDate = std::chrono::year_month_day;  // a calendar date in India Standard Time

// Where the cash market stands, in the order of a trading day's course.
enum class MarketPhase : std::uint8_t { Weekend, Holiday, BeforeOpen, PreOpen, Open, AfterClose };
constexpr auto json_enum_texts(std::type_identity<MarketPhase>) {
  using E = json::EnumText<MarketPhase>;
  return std::array{E{MarketPhase::Weekend, "weekend"},
                    E{MarketPhase::Holiday, "holiday"},
                    E{MarketPhase::BeforeOpen, "before_open"},
                    E{MarketPhase::PreOpen, "pre_open"},
                    E{MarketPhase::Open, "open"},
                    E{MarketPhase::AfterClose, "after_close"}};
}

class MarketCalendar {
 public:
  // No holidays, pre-open 09:00:00, open 09:15:00, close 15:30:00 IST, and weekends and
  // holidays not traded.
  MarketCalendar();
  MarketCalendar(const MarketCalendar&) = delete;
  MarketCalendar& operator=(const MarketCalendar&) = delete;

  // Fixed for the calendar's life.
  const strategy::TimeOfDay& pre_open_start() const { return pre_open_start_; }
  const strategy::TimeOfDay& open() const { return open_; }
  const strategy::TimeOfDay& close() const { return close_; }

  // Monday to Friday outside the holiday set; every date while trading_every_day() is on.
  bool is_trading_day(IstDate date) const;
  // The first trading day among `date` and the 59 days after it.
  std::optional<IstDate> trading_day_on_or_after(IstDate date) const;
  // A holiday on a weekend reads as Weekend. A bound belongs to the later phase: 09:00:00 is
  // PreOpen, 09:15:00 Open and 15:30:00 AfterClose.
  MarketPhase market_phase_at(UtcTime now) const;

  bool is_holiday(IstDate date) const;
  std::set<IstDate> holidays() const;
  // Swaps the whole set in one step: a reader sees the old set or the new one, never a mix.
  void replace_holidays(std::set<IstDate> days);

  // Counts every date as a trading day (the market phase keeps its weekends and holidays).
  void set_trading_every_day(bool on) { trading_every_day_.store(on); }
  bool trading_every_day() const { return trading_every_day_.load(); }

 private:
  const strategy::TimeOfDay pre_open_start_;
  const strategy::TimeOfDay open_;
  const strategy::TimeOfDay close_;
  mutable std::shared_mutex holidays_mutex_;
  std::set<IstDate> holidays_;
  std::atomic<bool> trading_every_day_{false};
};

// The date `days` calendar days later (earlier when negative).
IstDate add_days(IstDate date, int days);
// Saturday or Sunday.
bool is_weekend(IstDate date);

}  // namespace zolt::engine
