#pragma once
// Every signal that reached the program, with its outcome: the writes of the signal paths and
// the reading of recent alerts.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include <zolt/core/json_reader.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/time.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/sql/statement.hpp>
#include <zolt/store/store.hpp>

namespace zolt::store {

enum class AlertStatus { Accepted, Rejected, Duplicate, Stale, Test };
constexpr auto json_enum_texts(std::type_identity<AlertStatus>) {
  using E = json::EnumText<AlertStatus>;
  return std::array{E{AlertStatus::Accepted, "accepted"}, E{AlertStatus::Rejected, "rejected"},
                    E{AlertStatus::Duplicate, "duplicate"}, E{AlertStatus::Stale, "stale"},
                    E{AlertStatus::Test, "test"}};
}
std::string_view alert_status_encode(AlertStatus status);

// The reason stored with every duplicate, whatever reason its writer gave.
inline constexpr std::string_view kDuplicateReason = "duplicate of an earlier alert";

// An alert to record.
struct NewAlert {
  std::optional<std::string> strategy_id;
  UtcTime received_at;
  std::optional<std::string> remote_addr;
  std::string payload;  // the body as received; stored redacted
  std::optional<std::string> action;
  std::optional<std::string> dedupe_key;  // unique over the whole table
  AlertStatus status = AlertStatus::Accepted;
  std::optional<std::string> reason;
};

// An alert read back; the dedupe key is not.
struct Alert {
  std::int64_t id = 0;
  std::optional<std::string> strategy_id;
  UtcTime received_at;
  std::optional<std::string> remote_addr;
  std::string payload;
  std::optional<std::string> action;
  AlertStatus status = AlertStatus::Accepted;
  std::optional<std::string> reason;
  std::optional<std::int64_t> latency_ms;  // none until the status write

  friend bool operator==(const Alert&, const Alert&) = default;
};

struct RecordedAlert {
  std::int64_t id = 0;
  bool duplicate = false;  // stored as a repeat of an earlier alert's dedupe key

  friend bool operator==(const RecordedAlert&, const RecordedAlert&) = default;
};

// One insert of `alert` under the given key and status (not the alert's own); gives the row id.
Task<StoreResult<std::int64_t>> insert_alert(Store store, NewAlert alert,
                                             std::optional<std::string> dedupe_key,
                                             AlertStatus status);

// Inserts the alert; when its dedupe key is already taken, stores it once more without a key,
// as a duplicate with kDuplicateReason, and says so.
Task<StoreResult<RecordedAlert>> record_alert(Store store, NewAlert alert);

// The final status, reason (none clears it) and latency; an unknown id changes nothing.
Task<StoreResult<void>> update_alert_status(Store store, std::int64_t id, AlertStatus status,
                                            std::optional<std::string> reason,
                                            std::int64_t latency_ms);

// Newest first; the limit is clamped to [1, 1000].
Task<StoreResult<std::vector<Alert>>> list_recent_alerts(Store store, std::int64_t limit);

// A row of the listing's columns; a status outside the five texts is Corrupt.
StoreResult<Alert> alert_from_row(const sql::Row& row);

}  // namespace zolt::store
