#pragma once
// The audit log: every user-visible change and trading decision as one appended row of
// `audit_event`. Each row holds the hash of the row before it and a hash of its own contents, so
// the rows form one chain in which an edited, missing or reordered row shows.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include <zolt/core/json_reader.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/store.hpp>

namespace zolt::store {

// The previous hash of the first event: the same for every database.
inline constexpr std::string_view kAuditGenesisHash =
    "0000000000000000000000000000000000000000000000000000000000000000";

// Who caused an event.
enum class AuditActor { User, Webhook, System, Scheduler };
constexpr auto json_enum_texts(std::type_identity<AuditActor>) {
  using E = json::EnumText<AuditActor>;
  return std::array{E{AuditActor::User, "user"}, E{AuditActor::Webhook, "webhook"},
                    E{AuditActor::System, "system"}, E{AuditActor::Scheduler, "scheduler"}};
}

struct NewAuditEvent {
  AuditActor actor = AuditActor::User;
  std::string kind;  // area, point and a past-tense verb: "kill_switch.tripped"
  std::optional<std::string> entity;
  std::optional<std::string> entity_id;
  std::optional<TradingMode> mode;
  nlohmann::json details = nlohmann::json::object();
};

// One listed event; the stored texts as they are, the details parsed back.
struct AuditRow {
  std::int64_t seq = 0;
  std::int64_t ts = 0;  // UTC milliseconds
  std::string actor;
  std::string kind;
  std::optional<std::string> entity;
  std::optional<std::string> entity_id;
  std::optional<std::string> mode;
  nlohmann::json details;
  std::string hash;
};

// SHA-256 over the nine fields, each as its byte length (unsigned 64-bit little-endian) followed
// by its bytes; seq and ts as decimal text, an absent field as the single byte 0x00. 64
// lower-case hexadecimal characters.
std::string audit_event_hash(std::int64_t seq, std::int64_t ts, std::string_view actor,
                             std::string_view kind, std::optional<std::string_view> entity,
                             std::optional<std::string_view> entity_id,
                             std::optional<std::string_view> mode, std::string_view details,
                             std::string_view prev_hash);

// Appends one event and gives its seq. The details are written as compact JSON with sorted
// members and redacted before they are hashed and stored. Appends are admitted one at a time
// (the store's audit lock) and each runs in an immediate transaction, so seq has no gaps and
// the chain stays linear; a failure writes nothing.
Task<StoreResult<std::int64_t>> append_audit_event(Store store, NewAuditEvent event);

// The newest events first; the limit is clamped to 1..1000. A row whose details are not JSON
// fails the listing with the Json error.
Task<StoreResult<std::vector<AuditRow>>> list_recent_audit_events(Store store, std::int64_t limit);

struct AuditVerification {
  std::int64_t entries = 0;                      // rows read, whether or not the chain broke
  std::optional<std::int64_t> first_broken_seq;  // none when the whole chain holds

  friend bool operator==(const AuditVerification&, const AuditVerification&) = default;
};

// Walks the chain from seq 1: each row must have the next seq, the previous row's hash (the
// genesis value for the first) as its prev_hash, and a hash that its stored columns reproduce.
// The first row that fails ends the walk.
Task<StoreResult<AuditVerification>> audit_verify(Store store);

}  // namespace zolt::store
