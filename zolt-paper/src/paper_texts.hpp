#pragma once
// The paper broker's own refusal and remark texts.
#include <string_view>

namespace zolt::paper {

inline constexpr std::string_view kQuantityNotPositive = "quantity must be positive";
inline constexpr std::string_view kNeedsPrice = "{} order needs a price";
inline constexpr std::string_view kNeedsTriggerPrice = "{} order needs a trigger price";
inline constexpr std::string_view kInsufficientFunds =
    "insufficient paper funds: needs about ₹{} margin, ₹{} available (sandbox capital ₹{})";
inline constexpr std::string_view kNoWorkingOrder = "no working paper order {}";
inline constexpr std::string_view kAlertPriceFill =
    "Paper fill at the alert's price (no live price available)";

}  // namespace zolt::paper
