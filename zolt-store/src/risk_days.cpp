#include <zolt/store/risk_days.hpp>

#include "row_decoding.hpp"
#include "write_transaction.hpp"

namespace zolt::store {
namespace {

constexpr std::string_view kEnsure =
    "INSERT OR IGNORE INTO risk_day (trading_date, scope, mode) VALUES (?, ?, ?)";
constexpr std::string_view kRecordKill =
    "UPDATE risk_day SET killed_at = COALESCE(killed_at, ?), kill_reason = COALESCE(kill_reason, "
    "?),\n"
    "                kill_by_user = MAX(kill_by_user, ?)\n"
    "         WHERE trading_date = ? AND scope = ? AND mode = ?";
constexpr std::string_view kCountTrade =
    "UPDATE risk_day SET trades = trades + 1 WHERE trading_date = ? AND scope = ? AND mode = ? "
    "RETURNING trades";
constexpr std::string_view kCountStop =
    "UPDATE risk_day SET stops = stops + 1 WHERE trading_date = ? AND scope = ? AND mode = ? "
    "RETURNING stops";
constexpr std::string_view kTrades =
    "SELECT trades FROM risk_day WHERE trading_date = ? AND scope = ? AND mode = ?";
constexpr std::string_view kStops =
    "SELECT stops FROM risk_day WHERE trading_date = ? AND scope = ? AND mode = ?";
constexpr std::string_view kDayKill =
    "SELECT killed_at, kill_reason FROM risk_day "
    "WHERE trading_date = ? AND scope = ? AND mode = ? AND killed_at IS NOT NULL";
constexpr std::string_view kDayKills =
    "SELECT scope, mode, kill_by_user FROM risk_day WHERE trading_date = ? AND killed_at IS NOT "
    "NULL";

// The bound values of a statement on one key.
struct RiskKey {
  std::string date;
  std::string scope;
  TradingMode mode;

  RiskKey(TradingDate day, std::string scope_id, TradingMode trading_mode)
      : date(format_date(day)), scope(std::move(scope_id)), mode(trading_mode) {}
};

// ensure_risk_day and then one counting update on the key.
Task<StoreResult<std::int64_t>> count_day(Store store, RiskKey key, std::string_view update) {
  auto count = [key = std::move(key), update](sql::Connection& connection) {
    using Count = StoreResult<std::int64_t>;
    const auto mode = trading_mode_text(key.mode);
    auto ensured = rows::execute(connection, kEnsure, key.date, key.scope, mode);
    if (!ensured) return Count(std::unexpect, std::move(ensured.error()));
    auto counted = rows::fetch_value<std::int64_t>(connection, update, key.date, key.scope, mode);
    if (!counted) return Count(std::unexpect, std::move(counted.error()));
    if (!*counted) {
      return Count(std::unexpect,
                   StoreError(sql::SqlError::engine(0, std::string(kCountRowMissing))));
    }
    return Count(**counted);
  };
  co_return co_await store.pool().run(std::move(count));
}

Task<StoreResult<std::int64_t>> day_count(Store store, RiskKey key, std::string_view select) {
  auto read = [key = std::move(key), select](sql::Connection& connection) {
    auto count = rows::fetch_value<std::int64_t>(connection, select, key.date, key.scope,
                                                 trading_mode_text(key.mode));
    if (!count) return StoreResult<std::int64_t>(std::unexpect, std::move(count.error()));
    return StoreResult<std::int64_t>(count->value_or(0));
  };
  co_return co_await store.pool().run(std::move(read));
}

StoreResult<DayKill> day_kill_from_row(const sql::Row& row) {
  rows::RowReader read(row);
  return DayKill{read.time("killed_at"), read.optional_text("kill_reason").value_or("")};
}

StoreResult<DayKillScope> day_kill_scope_from_row(const sql::Row& row) {
  rows::RowReader read(row);
  DayKillScope kill;
  kill.scope = read.text("scope");
  kill.mode = read.mode();
  kill.by_user = read.integer("kill_by_user") != 0;
  return read.finish(std::move(kill));
}

}  // namespace

Task<StoreResult<void>> ensure_risk_day(Store store, TradingDate date, std::string scope,
                                        TradingMode mode) {
  auto ensure = [key = RiskKey(date, std::move(scope), mode)](sql::Connection& connection) {
    return rows::execute(connection, kEnsure, key.date, key.scope, trading_mode_text(key.mode));
  };
  co_return co_await store.pool().run(std::move(ensure));
}

Task<StoreResult<void>> record_day_kill(Store store, TradingDate date, std::string scope,
                                        TradingMode mode, std::string reason, bool by_user,
                                        UtcTime now) {
  auto record = [key = RiskKey(date, std::move(scope), mode), reason = std::move(reason),
                 by_user = by_user ? 1 : 0, now_ms = utc_ms(now)](sql::Connection& connection) {
    const auto mode_text = trading_mode_text(key.mode);
    return detail::in_transaction(connection, detail::kBegin, [&](sql::Connection& c) {
      auto ensured = rows::execute(c, kEnsure, key.date, key.scope, mode_text);
      if (!ensured) return ensured;
      return rows::execute(c, kRecordKill, now_ms, reason, by_user, key.date, key.scope, mode_text);
    });
  };
  co_return co_await store.pool().run(std::move(record));
}

Task<StoreResult<std::int64_t>> count_day_trade(Store store, TradingDate date, std::string scope,
                                                TradingMode mode) {
  RiskKey key(date, std::move(scope), mode);
  co_return co_await count_day(std::move(store), std::move(key), kCountTrade);
}

Task<StoreResult<std::int64_t>> count_day_stop(Store store, TradingDate date, std::string scope,
                                               TradingMode mode) {
  RiskKey key(date, std::move(scope), mode);
  co_return co_await count_day(std::move(store), std::move(key), kCountStop);
}

Task<StoreResult<std::int64_t>> get_risk_day_trades(Store store, TradingDate date,
                                                    std::string scope, TradingMode mode) {
  RiskKey key(date, std::move(scope), mode);
  co_return co_await day_count(std::move(store), std::move(key), kTrades);
}

Task<StoreResult<std::int64_t>> get_risk_day_stops(Store store, TradingDate date, std::string scope,
                                                   TradingMode mode) {
  RiskKey key(date, std::move(scope), mode);
  co_return co_await day_count(std::move(store), std::move(key), kStops);
}

Task<StoreResult<std::optional<DayKill>>> get_day_kill(Store store, TradingDate date,
                                                       std::string scope, TradingMode mode) {
  auto read = [key = RiskKey(date, std::move(scope), mode)](sql::Connection& connection) {
    return rows::decode_first(connection, kDayKill, day_kill_from_row, key.date, key.scope,
                              trading_mode_text(key.mode));
  };
  co_return co_await store.pool().run(std::move(read));
}

Task<StoreResult<std::vector<DayKillScope>>> load_day_kills(Store store, TradingDate date) {
  auto read = [date = format_date(date)](sql::Connection& connection) {
    return rows::decode_all(connection, kDayKills, day_kill_scope_from_row, date);
  };
  co_return co_await store.pool().run(std::move(read));
}

}  // namespace zolt::store
