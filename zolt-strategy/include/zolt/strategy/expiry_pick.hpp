#pragma once
// How a leg chooses its expiry among the listed expiries (on or after today, ascending).
#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <zolt/core/json_reader.hpp>
#include <zolt/strategy/enum_json.hpp>

namespace zolt::strategy {

enum class ExpiryPick : std::uint8_t {
  Nearest,      // the first listed expiry
  Next,         // the second
  Monthly,      // the latest in the calendar month of the nearest one
  NextMonthly,  // the latest in the month of the first listed expiry after the monthly one
};
constexpr auto json_enum_texts(std::type_identity<ExpiryPick>) {
  using E = json::EnumText<ExpiryPick>;
  return std::array{E{ExpiryPick::Nearest, "nearest"}, E{ExpiryPick::Next, "next"},
                    E{ExpiryPick::Monthly, "monthly"}, E{ExpiryPick::NextMonthly, "next_monthly"}};
}

// The pick as messages name it: Nearest, Next, Monthly, NextMonthly.
std::string_view expiry_pick_name(ExpiryPick pick);

}  // namespace zolt::strategy
