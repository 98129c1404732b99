#include <fmt/format.h>

#include <zolt/core/ist.hpp>
#include <zolt/engine/market_calendar_hours.hpp>
#include <zolt/engine/market_status.hpp>

namespace zolt::engine {
namespace {

std::int64_t epoch_ms(PreciseTime instant) {
  return utc_ms(std::chrono::floor<Milliseconds>(instant));
}

// "%Y-%m-%d %H:%M:%S" of the IST wall clock.
std::string ist_wall_text(UtcTime now) {
  const std::chrono::hh_mm_ss time{std::chrono::floor<std::chrono::seconds>(ist_time_of_day(now))};
  return fmt::format("{} {:02}:{:02}:{:02}", format_date(ist_date(now)), time.hours().count(),
                     time.minutes().count(), time.seconds().count());
}

std::optional<std::int64_t> next_open_ms(const MarketCalendar& calendar, UtcTime now) {
  for (auto day = calendar.trading_day_on_or_after(ist_date(now)); day;
       day = calendar.trading_day_on_or_after(add_days(*day, 1))) {
    const PreciseTime opens = ist_datetime(*day, calendar.open());
    if (now < opens) return epoch_ms(opens);
  }
  return std::nullopt;
}

}  // namespace

MarketStatus market_status(const MarketCalendar& calendar, UtcTime now) {
  MarketStatus status;
  status.phase = calendar.market_phase_at(now);
  status.ist_now = ist_wall_text(now);
  if (status.phase == MarketPhase::Open) {
    status.closes_at_ms = epoch_ms(ist_datetime(ist_date(now), calendar.close()));
  } else {
    status.next_open_ms = next_open_ms(calendar, now);
  }
  return status;
}

void to_json(nlohmann::ordered_json& json, const MarketStatus& status) {
  json = nlohmann::ordered_json::object();
  json["phase"] = std::string(json::enum_text(status.phase));
  json["istNow"] = status.ist_now;
  json["closesAtMs"] = status.closes_at_ms ? nlohmann::ordered_json(*status.closes_at_ms) : nullptr;
  json["nextOpenMs"] = status.next_open_ms ? nlohmann::ordered_json(*status.next_open_ms) : nullptr;
}

nlohmann::ordered_json market_status_command(const MarketCalendar& calendar, const Clock& clock) {
  return market_status(calendar, clock.now());
}

}  // namespace zolt::engine
