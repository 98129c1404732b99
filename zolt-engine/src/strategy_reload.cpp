#include <fmt/format.h>

#include <algorithm>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <unordered_map>
#include <zolt/engine/strategy_reload.hpp>
#include <zolt/log/log.hpp>
#include <zolt/store/alerts.hpp>
#include <zolt/store/strategy_rows.hpp>

namespace zolt::engine {
namespace {

using ModeSnapshot = std::unordered_map<std::string, TradingMode>;

bool is_lock_in_points(const std::optional<strategy::TrailingStop>& trailing) {
  return trailing && trailing->style == strategy::TrailStyle::Lock &&
         trailing->trail_by.unit == strategy::ExitUnit::Points;
}

void warn_trail_units(Trader& trader, const std::vector<strategy::Strategy>& strategies) {
  for (const auto& strategy : strategies) {
    if (!has_lock_trail_in_points(strategy)) continue;
    if (trader.trail_warned.insert(strategy.id).second) {
      log::warn(kTraderLogTarget, kTrailUnitWarning, log::kv("strategy", strategy.id));
    }
  }
}

// The set read, plus the engine's current copy of each strategy whose row could not be read.
std::unordered_map<std::string, strategy::Strategy> strategy_map(const Trader& trader,
                                                                 store::StrategySet set) {
  std::unordered_map<std::string, strategy::Strategy> map;
  for (auto& strategy : set.strategies) {
    auto id = strategy.id;
    map.insert_or_assign(std::move(id), std::move(strategy));
  }
  for (const auto& skipped : set.skipped) {
    if (map.contains(skipped.id)) continue;
    if (auto kept = trader.strategies.find(skipped.id); kept != trader.strategies.end()) {
      map.emplace(skipped.id, kept->second);
    }
  }
  return map;
}

ModeSnapshot mode_snapshot(const Trader& trader) {
  ModeSnapshot modes;
  for (const auto& [id, strategy] : trader.strategies) modes.emplace(id, strategy.mode);
  return modes;
}

bool trades_in(const ModeSnapshot& modes, const std::string& strategy_id, TradingMode mode) {
  const auto found = modes.find(strategy_id);
  return found != modes.end() && found->second == mode;
}

// Moves the entries `keep` refuses out of `list`, in order; the kept ones stay in their order.
template <class Entry, class Keep>
std::vector<Entry> withdraw(std::vector<Entry>& list, Keep keep) {
  std::vector<Entry> kept;
  std::vector<Entry> withdrawn;
  for (auto& entry : list) (keep(entry) ? kept : withdrawn).push_back(std::move(entry));
  list = std::move(kept);
  return withdrawn;
}

void withdraw_pending_entries(Trader& trader) {
  const auto modes = mode_snapshot(trader);
  const auto withdrawn = withdraw(trader.pending_entries, [&modes](const PendingEntry& entry) {
    return trades_in(modes, entry.strategy_id, entry.mode);
  });
  for (const auto& entry : withdrawn) {
    publish_notice(
        trader, NoticeLevel::Info,
        fmt::format("No longer waiting to enter ({} was set up in {} mode): {}", entry.strategy_id,
                    trading_mode_text(entry.mode), entry.description));
  }
}

bool leg_still_parkable(const Trader& trader, const ParkedLeg& leg) {
  const auto found = trader.strategies.find(leg.strategy_id);
  if (found == trader.strategies.end()) return false;
  const auto& strategy = found->second;
  return strategy.enabled && strategy.mode == leg.mode &&
         leg.leg < strategy.config.advanced.legs.size();
}

void prune_parked_legs(Trader& trader) {
  const auto removed = withdraw(trader.parked_legs, [&trader](const ParkedLeg& leg) {
    return leg_still_parkable(trader, leg);
  });
  if (removed.empty() || !trader.hooks.save_parked_legs) return;
  // The reload does not wait for the setting to be written.
  auto save = trader.hooks.save_parked_legs(trader.shared_from_this(), trader.parked_legs);
  boost::asio::co_spawn(trader.strand, std::move(save), boost::asio::detached);
}

Task<void> withdraw_approvals(TraderPtr trader) {
  const auto modes = mode_snapshot(*trader);
  const auto withdrawn = withdraw(trader->approvals, [&modes](const ApprovalEntry& entry) {
    const auto* signal = std::get_if<QueuedSignal>(&entry.run);
    return !signal || trades_in(modes, entry.approval.strategy_id, entry.approval.mode);
  });
  for (const auto& entry : withdrawn) {
    if (const auto* signal = std::get_if<QueuedSignal>(&entry.run)) {
      auto reason = fmt::format("not placed: the strategy no longer trades in {} mode",
                                trading_mode_text(entry.approval.mode));
      auto update = store::update_alert_status(trader->store, signal->alert_id,
                                               store::AlertStatus::Rejected, std::move(reason), 0);
      co_await std::move(update);  // a failure does not keep the approval
      publish(*trader, AlertProcessed{signal->alert_id});
    }
    if (trader->hooks.record_approval_audit) {
      auto audit = trader->hooks.record_approval_audit(trader, entry, "approval.dropped");
      co_await std::move(audit);
    }
  }
  if (!withdrawn.empty()) publish(*trader, ApprovalsChanged{});
}

Task<TextResult> reload_on_strand(TraderPtr trader) {
  auto load = store::load_strategies(trader->store);
  auto loaded = co_await std::move(load);
  if (!loaded) co_return std::unexpected(internal_error(loaded.error()));
  warn_trail_units(*trader, loaded->strategies);
  trader->strategies = strategy_map(*trader, std::move(*loaded));
  withdraw_pending_entries(*trader);
  prune_parked_legs(*trader);
  auto approvals = withdraw_approvals(trader);
  co_await std::move(approvals);
  co_return TextResult{};
}

}  // namespace

bool has_lock_trail_in_points(const strategy::Strategy& strategy) {
  const auto& advanced = strategy.config.advanced;
  if (is_lock_in_points(advanced.trailing)) return true;
  return std::ranges::any_of(advanced.legs, [](const strategy::LegTemplate& leg) {
    return is_lock_in_points(leg.trailing);
  });
}

Task<TextResult> engine_reload_strategies(TraderPtr trader) {
  auto reload = [](Trader& engine) { return reload_on_strand(engine.shared_from_this()); };
  auto reloaded = engine_call(trader, std::move(reload));
  co_return co_await std::move(reloaded);
}

}  // namespace zolt::engine
