#pragma once
// One option leg of a strategy: on which signal it opens, which contract (kind, strike pick,
// expiry pick), which side and size, and its own exits.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
#include <zolt/core/json_reader.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/strategy/enum_json.hpp>
#include <zolt/strategy/exit_level.hpp>
#include <zolt/strategy/expiry_pick.hpp>
#include <zolt/strategy/profit_lock.hpp>
#include <zolt/strategy/strike_pick.hpp>

namespace zolt::strategy {

// The direction whose signal opens the leg.
enum class LegDirection : std::uint8_t { Long, Short };
constexpr auto json_enum_texts(std::type_identity<LegDirection>) {
  using E = json::EnumText<LegDirection>;
  return std::array{E{LegDirection::Long, "long"}, E{LegDirection::Short, "short"}};
}

// The leg's contract on the underlying. Same texts as InstrumentKind, in the leg's own order.
enum class LegKind : std::uint8_t { Ce, Pe, Fut, Eq };
constexpr auto json_enum_texts(std::type_identity<LegKind>) {
  using E = json::EnumText<LegKind>;
  return std::array{E{LegKind::Ce, "CE"}, E{LegKind::Pe, "PE"}, E{LegKind::Fut, "FUT"},
                    E{LegKind::Eq, "EQ"}};
}

struct LegTemplate {
  LegDirection when = LegDirection::Long;
  LegKind instrument = LegKind::Ce;
  Side side = Side::Buy;
  std::uint32_t lots = 0;                   // 0 trades one lot
  StrikePick strike;                        // carried, unused, by FUT and EQ legs
  ExpiryPick expiry = ExpiryPick::Nearest;  // carried, unused, by EQ legs
  std::optional<ExitLevel> stop_loss;
  std::optional<ExitLevel> target;
  std::optional<TrailingStop> trailing;
  std::optional<AfterLock> after_lock;
  // A bought CE or PE closed together with the sold leg of its kind and direction.
  bool hedge = false;

  friend bool operator==(const LegTemplate&, const LegTemplate&) = default;
};

json::JsonResult<LegTemplate> decode_json(json::Node value, std::type_identity<LegTemplate>);
// The six contract members, then the exits and after-lock rule only when set and "hedge" only
// when true: a leg never carries a null.
void to_json(nlohmann::ordered_json& json, const LegTemplate& leg);

}  // namespace zolt::strategy
