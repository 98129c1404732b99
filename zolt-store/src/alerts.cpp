#include <sqlite3.h>

#include <zolt/log/redact.hpp>
#include <zolt/store/alerts.hpp>

#include "row_decoding.hpp"

namespace zolt::store {
namespace {

constexpr std::int64_t kMostAlerts = 1000;

constexpr std::string_view kInsert =
    "INSERT INTO alert (strategy_id, received_at, remote_addr, payload, action, dedupe_key, "
    "status, reason) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
constexpr std::string_view kUpdate =
    "UPDATE alert SET status = ?, reason = ?, latency_ms = ? WHERE id = ?";
constexpr std::string_view kRecent =
    "SELECT id, strategy_id, received_at, remote_addr, payload, action, status, reason, "
    "latency_ms "
    "FROM alert ORDER BY id DESC LIMIT ?";

StoreResult<std::int64_t> insert(sql::Connection& connection, const NewAlert& alert,
                                 const std::optional<std::string>& dedupe_key, AlertStatus status) {
  const auto reason = status == AlertStatus::Duplicate
                          ? std::optional<std::string>(kDuplicateReason)
                          : alert.reason;
  auto inserted = rows::execute(connection, kInsert, alert.strategy_id, utc_ms(alert.received_at),
                                alert.remote_addr, alert.payload, alert.action, dedupe_key,
                                alert_status_encode(status), reason);
  if (!inserted) return StoreResult<std::int64_t>(std::unexpect, std::move(inserted.error()));
  return sqlite3_last_insert_rowid(connection.raw_handle());
}

// A primary-key or unique constraint failed: only the dedupe key can collide.
bool is_key_taken(const StoreError& error) {
  const auto* engine = error.engine_error();
  return engine != nullptr &&
         (engine->code == SQLITE_CONSTRAINT_PRIMARYKEY || engine->code == SQLITE_CONSTRAINT_UNIQUE);
}

NewAlert redacted(NewAlert alert) {
  alert.payload = log::redact_text(std::move(alert.payload));
  return alert;
}

}  // namespace

std::string_view alert_status_encode(AlertStatus status) { return json::enum_text(status); }

Task<StoreResult<std::int64_t>> insert_alert(Store store, NewAlert alert,
                                             std::optional<std::string> dedupe_key,
                                             AlertStatus status) {
  auto write = [alert = redacted(std::move(alert)), dedupe_key = std::move(dedupe_key),
                status](sql::Connection& connection) {
    return insert(connection, alert, dedupe_key, status);
  };
  co_return co_await store.pool().run(std::move(write));
}

Task<StoreResult<RecordedAlert>> record_alert(Store store, NewAlert alert) {
  auto write = [alert = redacted(std::move(alert))](sql::Connection& connection) {
    using Recorded = StoreResult<RecordedAlert>;
    auto first = insert(connection, alert, alert.dedupe_key, alert.status);
    if (first) return Recorded(RecordedAlert{*first, false});
    if (!is_key_taken(first.error())) return Recorded(std::unexpect, std::move(first.error()));
    auto repeat = insert(connection, alert, std::nullopt, AlertStatus::Duplicate);
    if (!repeat) return Recorded(std::unexpect, std::move(repeat.error()));
    return Recorded(RecordedAlert{*repeat, true});
  };
  co_return co_await store.pool().run(std::move(write));
}

Task<StoreResult<void>> update_alert_status(Store store, std::int64_t id, AlertStatus status,
                                            std::optional<std::string> reason,
                                            std::int64_t latency_ms) {
  auto write = [id, status, reason = std::move(reason), latency_ms](sql::Connection& connection) {
    return rows::execute(connection, kUpdate, alert_status_encode(status), reason, latency_ms, id);
  };
  co_return co_await store.pool().run(std::move(write));
}

Task<StoreResult<std::vector<Alert>>> list_recent_alerts(Store store, std::int64_t limit) {
  auto query = [limit = rows::clamp_limit(limit, kMostAlerts)](sql::Connection& connection) {
    return rows::decode_all(connection, kRecent, alert_from_row, limit);
  };
  co_return co_await store.pool().run(std::move(query));
}

StoreResult<Alert> alert_from_row(const sql::Row& row) {
  rows::RowReader read(row);
  Alert alert;
  alert.id = read.integer("id");
  alert.strategy_id = read.optional_text("strategy_id");
  alert.received_at = read.time("received_at");
  alert.remote_addr = read.optional_text("remote_addr");
  alert.payload = read.text("payload");
  alert.action = read.optional_text("action");
  alert.status = read.enumeration<AlertStatus>("status");
  alert.reason = read.optional_text("reason");
  alert.latency_ms = read.optional_integer("latency_ms");
  return read.finish(std::move(alert));
}

}  // namespace zolt::store
