#pragma once
// Two actions the engine's clock takes for a strategy: the closing-auction exit, and reopening
// a direction closed by a leg's profit lock on the next expiry.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
#include <zolt/core/decimal.hpp>
#include <zolt/core/json_reader.hpp>
#include <zolt/strategy/enum_json.hpp>
#include <zolt/strategy/time_of_day.hpp>

namespace zolt::strategy {

// Whose premium the closing-auction exit watches.
enum class CasLeg : std::uint8_t {
  Auto,  // the sold leg if the strategy holds one, else the bought leg
  Sell,
  Buy,
};
constexpr auto json_enum_texts(std::type_identity<CasLeg>) {
  using E = json::EnumText<CasLeg>;
  return std::array{E{CasLeg::Auto, "auto"}, E{CasLeg::Sell, "sell"}, E{CasLeg::Buy, "buy"}};
}

// From `start` to the F&O close on closing-auction days, the position is closed when the
// watched premium turns against it on candles of `timeframe_minutes` (0 acts as 1). The trend
// band's period and multiplier come from the strategy's shorterClosing; `atr` and `multiplier`
// are only carried.
struct CasExit {
  TimeOfDay start = *TimeOfDay::from_hms(15, 15, 0);
  std::uint32_t timeframe_minutes = 1;
  std::optional<std::uint32_t> atr;
  std::optional<Decimal> multiplier;
  CasLeg leg = CasLeg::Auto;

  friend bool operator==(const CasExit&, const CasExit&) = default;
};

// From `reopen_at` IST the engine reopens, on the next expiry, a direction a leg's profit lock
// closed.
struct ExpiryRoll {
  TimeOfDay reopen_at;

  friend bool operator==(const ExpiryRoll&, const ExpiryRoll&) = default;
};

// Every CasExit member may be absent ({} switches the exit on with its defaults).
json::JsonResult<CasExit> decode_json(json::Node value, std::type_identity<CasExit>);
json::JsonResult<ExpiryRoll> decode_json(json::Node value, std::type_identity<ExpiryRoll>);

// Every member written, none as null.
void to_json(nlohmann::ordered_json& json, const CasExit& exit);
void to_json(nlohmann::ordered_json& json, const ExpiryRoll& roll);

}  // namespace zolt::strategy
