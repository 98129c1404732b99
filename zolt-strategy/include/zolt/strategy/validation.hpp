#pragma once
// The check a strategy passes before it is saved: each rule names the box to fix.
#include <optional>
#include <string>
#include <string_view>
#include <zolt/strategy/strategy.hpp>

namespace zolt::strategy {

inline constexpr std::string_view kInvalidName = "Name must be 1–60 characters.";
inline constexpr std::string_view kInvalidLots = "Lots must be between 1 and 10,000.";
inline constexpr std::string_view kInvalidExitLevels =
    "Stop-loss and target must be greater than zero.";
inline constexpr std::string_view kInvalidDailyLoss = "Daily loss limit must be greater than zero.";
inline constexpr std::string_view kInvalidEntryWindow = "Entry window must start before it ends.";
inline constexpr std::string_view kLimitOffsetTooLarge = "Limit offset is too large.";
inline constexpr std::string_view kTooManyLegs = "A strategy has at most 10 legs.";
inline constexpr std::string_view kAutomatedEntryNeedsLimit =
    "Automated entries (timed or range breakout) are LIMIT only: set the entry order to Limit.";
inline constexpr std::string_view kInvalidSlicing =
    "Slicing: up to 500 slices, at most an hour apart, and a slice size above zero.";
inline constexpr std::string_view kLockTrailInPoints =
    "Trailing stop: trail by is a percentage for \"Keep % of the best profit\": set its unit to %.";
// {} is the leg's place in the list, counted from 1.
inline constexpr std::string_view kLegLockTrailInPoints =
    "Option leg {}: its trail is a percentage for \"Keep % of the best profit\": set its unit to "
    "%.";
inline constexpr std::string_view kLegAfterLockNeedsLockTrail =
    "Option leg {}: \"After a profit-lock exit\" needs the leg's trail set to \"Keep % of the "
    "best profit\".";
inline constexpr std::string_view kLegCoolOffRange =
    "Option leg {}: the re-entry's cool-off is 1 minute to 24 hours.";
inline constexpr std::string_view kLegReentryPoints =
    "Option leg {}: the re-entry's points must be greater than zero.";
inline constexpr std::string_view kLegInvalidHedge =
    "Option leg {}: a hedge is a bought call or put, with a sold leg of the same type for the "
    "same signal.";
inline constexpr std::string_view kInvalidTimeLimit = "Time limit must be 1 minute to 7 days.";
inline constexpr std::string_view kInvalidMessageRules =
    "Message mapping: up to 50 messages, each with letters or digits (at most 200 characters).";

// Nothing when every rule holds, else the sentence of the first rule that fails (rules in a
// fixed order, legs in list order). Reads the document only.
std::optional<std::string> validate_strategy_config(const Strategy& strategy);

}  // namespace zolt::strategy
