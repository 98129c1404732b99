#include <nlohmann/json.hpp>
#include <utility>
#include <vector>
#include <zolt/core/ist.hpp>
#include <zolt/engine/flatten.hpp>
#include <zolt/engine/kill_switch.hpp>
#include <zolt/engine/kill_switch_record.hpp>
#include <zolt/log/log.hpp>
#include <zolt/store/risk_days.hpp>

#include "kill_switch_orders.hpp"

namespace zolt::engine {
namespace {

using TripResult = std::expected<void, std::string>;

std::uint64_t reset_count(const Trader& trader, const ModeScope& key) {
  const auto found = trader.kill.reset_counts.find(key);
  return found == trader.kill.reset_counts.end() ? 0 : found->second;
}

// Each square-off outcome as a failure text, or nothing.
struct SquareOffFailure {
  const std::string& key;

  std::optional<std::string> operator()(const ExitClosing&) const { return std::nullopt; }
  std::optional<std::string> operator()(const ExitQuiet&) const { return std::nullopt; }
  std::optional<std::string> operator()(const ExitRefused& refused) const {
    return "square off " + key + ": " + refused.reason;
  }
  std::optional<std::string> operator()(const ExitStopNotCancelled&) const {
    return "square off " + key +
           ": its broker stop-loss could not be cancelled (it may be executing), so no exit was "
           "sent";
  }
  std::optional<std::string> operator()(const ExitFailed& failed) const {
    if (is_exit_hold_text(failed.reason)) {
      return "square off " + key + " held (" + failed.reason + "): Dovra keeps trying";
    }
    return "square off " + key + ": " + failed.reason;
  }
};

void announce(Trader& trader, TradingMode mode, const std::string& scope,
              const std::string& reason) {
  publish(trader, KillSwitchEvent{mode, scope, reason});
  log::warn(kTraderLogTarget, kKillSwitchTripped, log::kv("mode", trading_mode_text(mode)),
            log::kv("scope", scope), log::kv("reason", reason));
}

Task<void> audit_trip(TraderPtr trader, store::AuditActor actor, TradingMode mode,
                      std::string scope, std::string reason) {
  store::NewAuditEvent event;
  event.actor = actor;
  event.kind = "kill_switch.tripped";
  event.mode = mode;
  event.details = nlohmann::json{{"reason", std::move(reason)}, {"scope", std::move(scope)}};
  auto appended = co_await store::append_audit_event(trader->store, std::move(event));
  (void)appended;  // the trip goes on without its audit row
}

void drop_baskets_in_scope(Trader& trader, TradingMode mode, const std::string& scope) {
  std::erase_if(trader.baskets, [&](const Basket& basket) {
    return basket.mode == mode && in_kill_scope(scope, basket.strategy_id);
  });
}

// Squares off the positions of the mode in scope until a reset of (mode, scope) shows.
Task<std::vector<std::string>> square_off(TraderPtr trader, ExitRequest request, ModeScope key,
                                          std::uint64_t start_count) {
  std::vector<std::string> failures;
  for (const OpenPosition& position : engine_positions_snapshot(*trader)) {
    if (position.position.mode != key.mode) continue;
    if (reset_count(*trader, key) != start_count) break;
    if (!in_kill_scope(key.scope, position.strategy_id)) continue;
    trader->exit_started.erase(position_key_of(position));
    const ExitOutcome outcome =
        co_await exit_open_position(trader, request, position, store::IntentPurpose::KillSwitch);
    const std::string text = position.position.key.text();
    if (auto failure = std::visit(SquareOffFailure{text}, outcome)) {
      failures.push_back(std::move(*failure));
    }
  }
  co_return failures;
}

void append(std::vector<std::string>& failures, std::vector<std::string> more) {
  for (std::string& text : more) failures.push_back(std::move(text));
}

Task<TripResult> trip_on_strand(TraderPtr trader, store::AuditActor actor, TradingMode mode,
                                std::string scope, std::string reason) {
  const bool by_user = actor == store::AuditActor::User;
  const UtcTime now = trader->clock.now();
  const ModeScope key{mode, scope};
  const std::uint64_t start_count = reset_count(*trader, key);

  // A kill that cannot be written still arms the engine and still cancels and squares off: the
  // trader asked to stop, and a failing database must not keep positions open.
  std::vector<std::string> failures;
  auto recorded = co_await store::record_day_kill(trader->store, ist_date(now), scope, mode, reason,
                                                  by_user, now);
  if (!recorded) failures.push_back(kill_switch_unsaved_failure(internal_error(recorded.error())));
  if (reset_count(*trader, key) == start_count) arm_kill(*trader, mode, scope, by_user);

  co_await audit_trip(trader, actor, mode, scope, reason);
  announce(*trader, mode, scope, reason);
  if (trader->hooks.stop_executors) {
    auto stop = trader->hooks.stop_executors(trader, mode, scope, "kill switch: " + reason);
    co_await std::move(stop);
  }
  drop_baskets_in_scope(*trader, mode, scope);

  if (mode == TradingMode::Live) {
    auto unconnected = co_await detail::unconnected_orders(trader, scope);
    append(failures, std::move(unconnected));
  }
  auto cancels = co_await detail::cancel_own_orders(trader, mode, scope);
  append(failures, std::move(cancels));
  if (mode == TradingMode::Live) co_await detail::settle_live_order_books(trader);
  const ExitRequest request = by_user ? ExitRequest::user() : ExitRequest::engine();
  auto square_offs = co_await square_off(trader, request, key, start_count);
  append(failures, std::move(square_offs));

  if (failures.empty()) co_return TripResult();
  publish_notice(*trader, NoticeLevel::Error, kill_switch_failure_notice(failures));
  co_return std::unexpected(kill_switch_failure_result(failures, recorded.has_value()));
}

}  // namespace

Task<std::expected<void, std::string>> trip_kill_switch(TraderPtr trader, store::AuditActor actor,
                                                        TradingMode mode, std::string scope,
                                                        std::string reason) {
  auto work = [actor, mode, scope = std::move(scope),
               reason = std::move(reason)](Trader& on_strand) mutable {
    return trip_on_strand(on_strand.shared_from_this(), actor, mode, std::move(scope),
                          std::move(reason));
  };
  auto call = engine_call(std::move(trader), std::move(work));
  co_return co_await std::move(call);
}

bool kill_switch_on(const Trader& trader, TradingMode mode, std::string_view strategy_id) {
  const auto& kills = trader.kill.kill_set;
  return kills.contains(ModeScope{mode, std::string(kGlobalScope)}) ||
         kills.contains(ModeScope{mode, std::string(strategy_id)});
}

void arm_kill(Trader& trader, TradingMode mode, std::string scope, bool by_user) {
  bool& entry = trader.kill.kill_set[ModeScope{mode, std::move(scope)}];
  entry = entry || by_user;
}

}  // namespace zolt::engine
