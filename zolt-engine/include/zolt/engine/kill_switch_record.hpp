#pragma once
// The kill switch's scope rule and the texts of a trip: which strategies a kill covers and the
// failures a trip reports.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>
#include <zolt/core/time.hpp>
#include <zolt/store/order_rows.hpp>

namespace zolt::engine {

// The scope of a kill of a whole mode; any other scope is a strategy id.
inline constexpr std::string_view kGlobalScope = "global";

// How long an intent without a broker order still counts as working at an account.
inline constexpr std::chrono::seconds kUnansweredIntentAge{300};

// Whether something of this strategy falls under a kill of this scope.
bool in_kill_scope(std::string_view scope, std::string_view strategy_id);

// The failures for working live orders in scope at accounts that are not connected, one per
// account ("{count} working order(s) at {label} not cancelled: it is not connected"), by label.
// An intent without an account counts under "the default account"; one without a broker order
// on record counts only while it is younger than kUnansweredIntentAge at `now`.
std::vector<std::string> unconnected_order_failures(
    const std::vector<store::OpenIntentRow>& intents, std::string_view scope,
    const std::vector<std::string>& connected, UtcTime now);

// The first failure of a trip whose day's kill could not be written: the kill holds in memory
// only, so the store's entry checks do not see it.
std::string kill_switch_unsaved_failure(std::string_view error);

// The notice and the result of a trip whose actions did not all succeed; `saved` tells whether
// the day's kill was written (the switch is then on for the rest of the day).
std::string kill_switch_failure_notice(const std::vector<std::string>& failures);
std::string kill_switch_failure_result(const std::vector<std::string>& failures, bool saved);

}  // namespace zolt::engine
