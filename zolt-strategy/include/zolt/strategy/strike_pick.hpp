#pragma once
// How an option leg chooses its strike each time a signal opens it. The engine turns the pick
// into a listed contract; this is only the choice and its JSON and message forms.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <variant>
#include <zolt/core/decimal.hpp>
#include <zolt/core/json_reader.hpp>

namespace zolt::strategy {

struct StrikePick {
  // `steps` listed strikes from the at-the-money strike: positive above it, negative below it,
  // for calls and puts alike.
  struct Atm {
    std::int32_t steps;
    friend bool operator==(const Atm&, const Atm&) = default;
  };
  // The option whose premium is nearest to `premium`.
  struct NearestPremium {
    Decimal premium;
    friend bool operator==(const NearestPremium&, const NearestPremium&) = default;
  };
  // The option whose delta is nearest in magnitude to that of `delta` (a fraction, sign ignored).
  struct Delta {
    Decimal delta;
    friend bool operator==(const Delta&, const Delta&) = default;
  };
  // Among the options priced from `min` to `max`, the one whose strike is nearest the price.
  struct PremiumRange {
    Decimal min;
    Decimal max;
    friend bool operator==(const PremiumRange&, const PremiumRange&) = default;
  };
  // The strike nearest the underlying's price times (1 + pct / 100).
  struct PercentOfAtm {
    Decimal pct;
    friend bool operator==(const PercentOfAtm&, const PercentOfAtm&) = default;
  };
  // The at-the-money strike moved out of the money by `multiple` straddle premiums.
  struct StraddleWidth {
    Decimal multiple;
    friend bool operator==(const StraddleWidth&, const StraddleWidth&) = default;
  };
  // The cheapest option priced at least `premium`.
  struct PremiumAtLeast {
    Decimal premium;
    friend bool operator==(const PremiumAtLeast&, const PremiumAtLeast&) = default;
  };
  // The dearest option priced at most `premium`.
  struct PremiumAtMost {
    Decimal premium;
    friend bool operator==(const PremiumAtMost&, const PremiumAtMost&) = default;
  };
  // The listed strike nearest to `strike`.
  struct Strike {
    Decimal strike;
    friend bool operator==(const Strike&, const Strike&) = default;
  };

  std::variant<Atm, NearestPremium, Delta, PremiumRange, PercentOfAtm, StraddleWidth,
               PremiumAtLeast, PremiumAtMost, Strike>
      kind;

  friend bool operator==(const StrikePick&, const StrikePick&) = default;
};

// The pick as messages name it: PremiumRange { min: 100, max: 150 }, Atm { steps: -3 }.
std::string strike_pick_text(const StrikePick& pick);

// An object tagged by "type" ("atm", "nearest_premium", ...) beside the variant's members.
json::JsonResult<StrikePick> decode_json(json::Node value, std::type_identity<StrikePick>);
// "type" first, then the variant's members in declared order, decimals as strings.
void to_json(nlohmann::ordered_json& json, const StrikePick& pick);

}  // namespace zolt::strategy
