#include <algorithm>
#include <map>
#include <utility>
#include <zolt/engine/flatten_summary.hpp>
#include <zolt/engine/kill_switch_record.hpp>

namespace zolt::engine {
namespace {

constexpr std::string_view kDefaultAccount = "the default account";

bool counts_as_working(const store::OpenIntentRow& row, UtcTime now) {
  return row.order_status.has_value() || now - row.intent.updated_at < kUnansweredIntentAge;
}

}  // namespace

bool in_kill_scope(std::string_view scope, std::string_view strategy_id) {
  return scope == kGlobalScope || scope == strategy_id;
}

std::vector<std::string> unconnected_order_failures(
    const std::vector<store::OpenIntentRow>& intents, std::string_view scope,
    const std::vector<std::string>& connected, UtcTime now) {
  std::map<std::string, std::size_t> counts;
  for (const store::OpenIntentRow& row : intents) {
    if (!in_kill_scope(scope, row.intent.strategy_id.value_or(""))) continue;
    if (!counts_as_working(row, now)) continue;
    const std::optional<std::string>& account = row.intent.account_id;
    if (account && std::ranges::find(connected, *account) != connected.end()) continue;
    ++counts[account.value_or(std::string(kDefaultAccount))];
  }
  std::vector<std::string> failures;
  for (const auto& [label, count] : counts) {
    failures.push_back(std::to_string(count) + " working order(s) at " + label +
                       " not cancelled: it is not connected");
  }
  return failures;
}

std::string kill_switch_failure_notice(const std::vector<std::string>& failures) {
  return "Kill switch: some actions failed — check your broker now. " + join_failures(failures);
}

std::string kill_switch_unsaved_failure(std::string_view error) {
  return "the kill switch could not be saved, so entries may go on (" + std::string(error) + ")";
}

std::string kill_switch_failure_result(const std::vector<std::string>& failures, bool saved) {
  const std::string_view lead = saved ? "the kill switch is on (no new entries today), but "
                                      : "the kill switch is on until Dovra stops, but ";
  return std::string(lead) +
         "some actions failed — check your broker now: " + join_failures(failures);
}

}  // namespace zolt::engine
