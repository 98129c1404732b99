#pragma once
// The market clock as the `market_status` command, the local API and the assistant tools show
// it.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <zolt/core/clock.hpp>
#include <zolt/core/time.hpp>
#include <zolt/engine/market_calendar.hpp>

namespace zolt::engine {

struct MarketStatus {
  MarketPhase phase = MarketPhase::Weekend;
  std::string ist_now;                       // "2026-01-05 10:00:00", whole seconds
  std::optional<std::int64_t> closes_at_ms;  // while Open: today's close, UTC epoch ms
  // While not Open: the first 09:15 IST of a trading day strictly after now; none when no
  // trading day lies within reach.
  std::optional<std::int64_t> next_open_ms;

  friend bool operator==(const MarketStatus&, const MarketStatus&) = default;
};

MarketStatus market_status(const MarketCalendar& calendar, UtcTime now);

// {"phase", "istNow", "closesAtMs", "nextOpenMs"} in this order, nones as null.
void to_json(nlohmann::ordered_json& json, const MarketStatus& status);

// The body of the `market_status` command: the status at the clock's current instant.
nlohmann::ordered_json market_status_command(const MarketCalendar& calendar, const Clock& clock);

}  // namespace zolt::engine
