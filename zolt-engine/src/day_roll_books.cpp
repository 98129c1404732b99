#include <map>
#include <string_view>
#include <tuple>
#include <utility>
#include <zolt/core/ist.hpp>
#include <zolt/engine/day_roll_books.hpp>
#include <zolt/store/positions.hpp>
#include <zolt/store/risk_days.hpp>
#include <zolt/store/settings.hpp>
#include <zolt/store/sql/connection.hpp>

namespace zolt::engine {
namespace {

constexpr std::string_view kDeleteFlat =
    "DELETE FROM position WHERE net_quantity = 0 AND updated_at < ?";
constexpr std::string_view kResetRealised =
    "UPDATE position SET realised_pnl = '0', updated_at = ? WHERE updated_at < ?";
// DELTA orders are good till cancelled: they stay working across days.
constexpr std::string_view kExpireDayOrders =
    "UPDATE broker_order SET status = 'cancelled',\n"
    "status_message = 'expired: a day order from an earlier session', updated_at = ?\n"
    "WHERE status NOT IN ('complete', 'cancelled', 'rejected') AND placed_at < ?\n"
    "AND exchange NOT IN ('DELTA')";

store::StoreResult<void> reset_positions_in_transaction(store::sql::Connection& connection,
                                                        std::int64_t cutoff_ms) {
  using Result = store::StoreResult<void>;
  if (auto begun = connection.execute_batch("BEGIN IMMEDIATE"); !begun) {
    return Result(std::unexpect, store::StoreError(std::move(begun.error())));
  }
  auto changed = connection.execute(kDeleteFlat, cutoff_ms);
  if (changed) changed = connection.execute(kResetRealised, cutoff_ms, cutoff_ms);
  auto committed = changed ? connection.execute_batch("COMMIT")
                           : store::sql::SqlResult<void>(std::unexpect, changed.error());
  if (committed) return Result();
  if (connection.in_transaction()) (void)connection.execute_batch("ROLLBACK");
  return Result(std::unexpect, store::StoreError(std::move(committed.error())));
}

}  // namespace

std::vector<DayPerformance> earlier_day_performance(const std::vector<store::Position>& positions,
                                                    UtcTime cutoff) {
  std::map<std::tuple<IstDate, TradingMode, std::string>, Decimal> sums;
  for (const store::Position& position : positions) {
    if (position.updated_at >= cutoff || position.strategy_id.empty()) continue;
    sums[{ist_date(position.updated_at), position.position.mode, position.strategy_id}] +=
        position.position.realised_pnl;
  }
  std::vector<DayPerformance> days;
  days.reserve(sums.size());
  for (auto& [group, realised] : sums) {
    auto& [day, mode, strategy_id] = group;
    days.push_back(DayPerformance{day, mode, strategy_id, realised});
  }
  return days;
}

std::string perf_setting_key(const DayPerformance& performance) {
  return "perf:" + format_date(performance.day) + ":" +
         std::string(trading_mode_text(performance.mode)) + ":" + performance.strategy_id;
}

nlohmann::ordered_json perf_setting_value(const DayPerformance& performance, std::int64_t trades) {
  nlohmann::ordered_json value = nlohmann::ordered_json::object();
  value["realised"] = performance.realised.text();
  value["trades"] = trades;
  return value;
}

Task<store::StoreResult<void>> record_earlier_day_performance(store::Store store, UtcTime cutoff) {
  auto positions = co_await store::load_positions(store, std::nullopt);
  if (!positions) co_return std::unexpected(std::move(positions.error()));
  for (const DayPerformance& performance : earlier_day_performance(*positions, cutoff)) {
    auto trades = co_await store::get_risk_day_trades(store, performance.day,
                                                      performance.strategy_id, performance.mode);
    if (!trades) co_return std::unexpected(std::move(trades.error()));
    auto written = co_await store::put_setting(store, perf_setting_key(performance),
                                               perf_setting_value(performance, *trades));
    if (!written) co_return std::unexpected(std::move(written.error()));
  }
  co_return store::StoreResult<void>();
}

Task<store::StoreResult<void>> reset_earlier_positions(store::Store store, UtcTime cutoff) {
  auto reset = [cutoff_ms = utc_ms(cutoff)](store::sql::Connection& connection) {
    return reset_positions_in_transaction(connection, cutoff_ms);
  };
  auto job = store.pool().run(std::move(reset));
  co_return co_await std::move(job);
}

Task<store::StoreResult<std::int64_t>> expire_earlier_day_orders(store::Store store, UtcTime now,
                                                                 UtcTime cutoff) {
  auto expire = [now_ms = utc_ms(now), cutoff_ms = utc_ms(cutoff)](
                    store::sql::Connection& connection) -> store::StoreResult<std::int64_t> {
    auto changed = connection.execute(kExpireDayOrders, now_ms, cutoff_ms);
    if (!changed) return std::unexpected(store::StoreError(std::move(changed.error())));
    return *changed;
  };
  auto job = store.pool().run(std::move(expire));
  co_return co_await std::move(job);
}

}  // namespace zolt::engine
