#include <fmt/format.h>

#include <array>
#include <utility>
#include <vector>
#include <zolt/core/json_decimal.hpp>
#include <zolt/strategy/strike_pick.hpp>

#include "json_out.hpp"

namespace zolt::strategy {
namespace {

using Kind = decltype(StrikePick::kind);

// The tag texts, in the order of the variant's alternatives.
enum class StrikePickType : std::uint8_t {
  Atm,
  NearestPremium,
  Delta,
  PremiumRange,
  PercentOfAtm,
  StraddleWidth,
  PremiumAtLeast,
  PremiumAtMost,
  Strike,
};
constexpr auto json_enum_texts(std::type_identity<StrikePickType>) {
  using E = json::EnumText<StrikePickType>;
  using enum StrikePickType;
  return std::array{E{Atm, "atm"},
                    E{NearestPremium, "nearest_premium"},
                    E{Delta, "delta"},
                    E{PremiumRange, "premium_range"},
                    E{PercentOfAtm, "percent_of_atm"},
                    E{StraddleWidth, "straddle_width"},
                    E{PremiumAtLeast, "premium_at_least"},
                    E{PremiumAtMost, "premium_at_most"},
                    E{Strike, "strike"}};
}

// Each alternative's name in messages and its members' JSON names, in declared order.
struct Shape {
  std::string_view name;
  std::array<std::string_view, 2> members;
};
constexpr std::array<Shape, std::variant_size_v<Kind>> kShapes = {{
    {"Atm", {"steps"}},
    {"NearestPremium", {"premium"}},
    {"Delta", {"delta"}},
    {"PremiumRange", {"min", "max"}},
    {"PercentOfAtm", {"pct"}},
    {"StraddleWidth", {"multiple"}},
    {"PremiumAtLeast", {"premium"}},
    {"PremiumAtMost", {"premium"}},
    {"Strike", {"strike"}},
}};

template <class Pick>
json::JsonResult<StrikePick> read_members(json::ObjectReader& r, const Shape& shape) {
  if constexpr (std::is_same_v<Pick, StrikePick::Atm>) {
    auto steps = r.required<std::int32_t>(shape.members[0]);
    return r.finish([&] { return StrikePick{Pick{*steps}}; });
  } else if constexpr (std::is_same_v<Pick, StrikePick::PremiumRange>) {
    auto min = r.required<Decimal>(shape.members[0]);
    auto max = r.required<Decimal>(shape.members[1]);
    return r.finish([&] { return StrikePick{Pick{*min, *max}}; });
  } else {
    auto amount = r.required<Decimal>(shape.members[0]);
    return r.finish([&] { return StrikePick{Pick{*amount}}; });
  }
}

template <std::size_t... I>
constexpr auto member_readers(std::index_sequence<I...>) {
  return std::array{&read_members<std::variant_alternative_t<I, Kind>>...};
}
constexpr auto kReaders = member_readers(std::make_index_sequence<std::variant_size_v<Kind>>{});

// The members' values in declared order.
using MemberValue = std::variant<std::int32_t, Decimal>;
std::vector<MemberValue> member_values(const StrikePick& pick) {
  return std::visit(
      [](const auto& chosen) -> std::vector<MemberValue> {
        using Pick = std::decay_t<decltype(chosen)>;
        if constexpr (std::is_same_v<Pick, StrikePick::PremiumRange>) {
          return {chosen.min, chosen.max};
        } else {
          const auto& [only] = chosen;
          return {only};
        }
      },
      pick.kind);
}

std::string value_text(const MemberValue& value) {
  if (const auto* steps = std::get_if<std::int32_t>(&value)) return std::to_string(*steps);
  return std::get<Decimal>(value).text();
}

}  // namespace

std::string strike_pick_text(const StrikePick& pick) {
  const auto& shape = kShapes[pick.kind.index()];
  const auto values = member_values(pick);
  std::vector<std::string> members;
  for (std::size_t i = 0; i < values.size(); ++i) {
    members.push_back(fmt::format("{}: {}", shape.members[i], value_text(values[i])));
  }
  return fmt::format("{} {{ {} }}", shape.name, fmt::join(members, ", "));
}

json::JsonResult<StrikePick> decode_json(json::Node value, std::type_identity<StrikePick>) {
  auto r = value.object("internally tagged enum StrikePick");
  if (!r) return std::unexpected(r.error());
  const auto type = r->tag<StrikePickType>("type");
  if (!type) return std::unexpected(type.error());
  const auto index = static_cast<std::size_t>(*type);
  return kReaders[index](*r, kShapes[index]);
}

void to_json(nlohmann::ordered_json& json, const StrikePick& pick) {
  const auto index = pick.kind.index();
  json = {{"type", detail::text_of(static_cast<StrikePickType>(index))}};
  const auto values = member_values(pick);
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::visit([&](const auto& v) { json[std::string(kShapes[index].members[i])] = v; }, values[i]);
  }
}

}  // namespace zolt::strategy
