#pragma once
// Exit distances and trailing stops: a strategy's and a leg's stop-loss and target, the move to
// breakeven, and the four ways a trailing stop follows a position's best price.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <type_traits>
#include <zolt/core/decimal.hpp>
#include <zolt/core/json_reader.hpp>
#include <zolt/strategy/enum_json.hpp>

namespace zolt::strategy {

enum class ExitUnit : std::uint8_t { Points, Percent };
constexpr auto json_enum_texts(std::type_identity<ExitUnit>) {
  using E = json::EnumText<ExitUnit>;
  return std::array{E{ExitUnit::Points, "points"}, E{ExitUnit::Percent, "percent"}};
}

// A distance from a position's average entry price: a price difference in points, or that
// percentage of the reference price.
struct ExitLevel {
  ExitUnit unit = ExitUnit::Points;
  Decimal value;

  friend bool operator==(const ExitLevel&, const ExitLevel&) = default;
};

// How a trailing stop follows the best price. Lock keeps a share of the best profit
// ("Keep % of the best profit"), so its trail-by level is a percentage.
enum class TrailStyle : std::uint8_t { Entry, Peak, Lock, Step };
constexpr auto json_enum_texts(std::type_identity<TrailStyle>) {
  using E = json::EnumText<TrailStyle>;
  return std::array{E{TrailStyle::Entry, "entry"}, E{TrailStyle::Peak, "peak"},
                    E{TrailStyle::Lock, "lock"}, E{TrailStyle::Step, "step"}};
}

struct TrailingStop {
  ExitLevel activate_after;  // the favourable move from which it acts; for Step, one step
  ExitLevel trail_by;
  TrailStyle style = TrailStyle::Entry;

  friend bool operator==(const TrailingStop&, const TrailingStop&) = default;
};

json::JsonResult<ExitLevel> decode_json(json::Node value, std::type_identity<ExitLevel>);
json::JsonResult<TrailingStop> decode_json(json::Node value, std::type_identity<TrailingStop>);

// {"unit","value"} and {"activateAfter","trailBy","style"}, style always written.
void to_json(nlohmann::ordered_json& json, const ExitLevel& level);
void to_json(nlohmann::ordered_json& json, const TrailingStop& stop);

}  // namespace zolt::strategy
