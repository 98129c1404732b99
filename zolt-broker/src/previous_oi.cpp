#include <algorithm>
#include <cmath>
#include <limits>
#include <zolt/broker/broker_session.hpp>
#include <zolt/broker/previous_oi.hpp>
#include <zolt/core/ist.hpp>

namespace zolt::broker {

namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;
using namespace std::chrono_literals;

constexpr int kMinuteRequests = 5;

bool is_weekend(year_month_day day) {
  const std::chrono::weekday weekday{sys_days{day}};
  return weekday == std::chrono::Saturday || weekday == std::chrono::Sunday;
}

year_month_day day_before(year_month_day day) { return sys_days{day} - days(1); }

year_month_day ist_date_of(const Candle& candle) {
  return ist_date(std::chrono::sys_seconds{std::chrono::seconds{candle.time}});
}

std::optional<double> positive_oi(const Candle& candle) {
  if (candle.oi && *candle.oi > 0) return candle.oi;
  return std::nullopt;
}

// Halves away from zero; beyond the 64-bit range, its largest value.
std::uint64_t rounded(double oi) {
  const double whole = std::round(oi);
  constexpr double kBeyond = 18446744073709551616.0;  // 2^64
  if (whole >= kBeyond) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(whole);
}

// The open interest of the latest daily bar dated before `day`, when that bar is of the last
// weekday before it and carries a positive open interest.
std::optional<std::uint64_t> settled_by_daily(const std::vector<Candle>& candles,
                                              year_month_day day, year_month_day last_weekday) {
  const Candle* latest = nullptr;
  for (const auto& candle : candles) {
    if (ist_date_of(candle) < day && (!latest || candle.time >= latest->time)) latest = &candle;
  }
  if (!latest || ist_date_of(*latest) < last_weekday) return std::nullopt;
  if (const auto oi = positive_oi(*latest)) return rounded(*oi);
  return std::nullopt;
}

// The open interest of the last bar of `day` that has one; none when none has.
std::optional<std::uint64_t> last_oi_of_day(std::vector<Candle> bars) {
  std::ranges::stable_sort(bars, {}, &Candle::time);
  for (auto bar = bars.rbegin(); bar != bars.rend(); ++bar) {
    if (const auto oi = positive_oi(*bar)) return rounded(*oi);
  }
  return std::nullopt;
}

}  // namespace

Task<BrokerResult<std::optional<std::uint64_t>>> previous_oi_from_candles(BrokerSession& session,
                                                                          InstrumentKey key,
                                                                          year_month_day day) {
  const year_month_day before = day_before(day);
  year_month_day last_weekday = before;
  while (is_weekend(last_weekday)) last_weekday = day_before(last_weekday);

  const auto window_start = ist_midnight(sys_days{day} - days(15));
  const auto window_end = ist_instant(before, Milliseconds{23h + 59min});
  auto daily_request = session.chart_candles(key, "1d", window_start, window_end);
  const auto daily = co_await std::move(daily_request);
  if (daily) {
    if (const auto oi = settled_by_daily(*daily, day, last_weekday)) co_return oi;
  }

  year_month_day minute_day = before;
  for (int requests = 0; requests < kMinuteRequests; minute_day = day_before(minute_day)) {
    if (is_weekend(minute_day)) continue;
    ++requests;
    auto minute_request =
        session.chart_candles(key, "1m", ist_instant(minute_day, Milliseconds{9h}),
                              ist_instant(minute_day, Milliseconds{23h + 59min}));
    auto bars = co_await std::move(minute_request);
    if (!bars) co_return std::unexpected(std::move(bars.error()));
    std::erase_if(*bars, [&](const Candle& bar) { return ist_date_of(bar) != minute_day; });
    if (!bars->empty()) co_return last_oi_of_day(std::move(*bars));
  }
  if (!daily) co_return std::unexpected(daily.error());
  co_return std::nullopt;
}

}  // namespace zolt::broker
