#include <zolt/core/json_writer.hpp>
#include <zolt/log/redact.hpp>
#include <zolt/store/audit.hpp>

#include "row_decoding.hpp"
#include "sha256.hpp"
#include "write_transaction.hpp"

namespace zolt::store {
namespace {

constexpr std::string_view kSelectLast =
    "SELECT seq, hash FROM audit_event ORDER BY seq DESC LIMIT 1";
constexpr std::string_view kInsert =
    "INSERT INTO audit_event (seq, ts, actor, kind, entity, entity_id, mode, details, prev_hash, "
    "hash)\n"
    "         VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr std::string_view kSelectRecent =
    "SELECT seq, ts, actor, kind, entity, entity_id, mode, details, hash\n"
    "         FROM audit_event ORDER BY seq DESC LIMIT ?";
constexpr std::string_view kSelectChain =
    "SELECT seq, ts, actor, kind, entity, entity_id, mode, details, prev_hash, hash\n"
    "         FROM audit_event ORDER BY seq ASC";
constexpr std::int64_t kMaxListed = 1000;

// A NULL column in the hash input: one byte, so that it differs from an empty text.
constexpr std::string_view kAbsentField("\0", 1);

void append_field(std::string& input, std::string_view field) {
  std::uint64_t length = field.size();
  for (int byte = 0; byte < 8; ++byte, length >>= 8) input += static_cast<char>(length & 0xFF);
  input += field;
}

std::optional<std::string_view> view(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return std::string_view(*text);
}

// The columns that the hash covers, as one stored row or one row about to be stored.
struct ChainedEvent {
  std::int64_t seq = 0;
  std::int64_t ts = 0;
  std::string actor;
  std::string kind;
  std::optional<std::string> entity;
  std::optional<std::string> entity_id;
  std::optional<std::string> mode;
  std::string details;
  std::string prev_hash;

  std::string hash() const {
    return audit_event_hash(seq, ts, actor, kind, view(entity), view(entity_id), view(mode),
                            details, prev_hash);
  }
};

struct LastEvent {
  std::int64_t seq;
  std::string hash;
};

StoreResult<std::int64_t> insert_next(sql::Connection& connection, ChainedEvent& event,
                                      const Clock& clock) {
  auto last = rows::decode_first(connection, kSelectLast, [](const sql::Row& row) {
    return StoreResult<LastEvent>(
        LastEvent{row.get<std::int64_t>("seq"), row.get<std::string>("hash")});
  });
  if (!last) return std::unexpected(std::move(last.error()));
  event.seq = *last ? (*last)->seq + 1 : 1;
  event.prev_hash = *last ? (*last)->hash : std::string(kAuditGenesisHash);
  event.ts = clock.now_ms();
  const std::string hash = event.hash();
  auto inserted =
      rows::execute(connection, kInsert, event.seq, event.ts, event.actor, event.kind, event.entity,
                    event.entity_id, event.mode, event.details, event.prev_hash, hash);
  if (!inserted) return std::unexpected(std::move(inserted.error()));
  return event.seq;
}

// The listing's row: the details parsed back into a JSON value.
StoreResult<AuditRow> audit_event_from_row(const sql::Row& row) {
  auto details = json::decode<nlohmann::json>(row.get<std::string>("details"));
  if (!details) return StoreResult<AuditRow>(std::unexpect, StoreError(std::move(details.error())));
  return AuditRow{row.get<std::int64_t>("seq"),
                  row.get<std::int64_t>("ts"),
                  row.get<std::string>("actor"),
                  row.get<std::string>("kind"),
                  row.get<std::optional<std::string>>("entity"),
                  row.get<std::optional<std::string>>("entity_id"),
                  row.get<std::optional<std::string>>("mode"),
                  std::move(*details),
                  row.get<std::string>("hash")};
}

struct StoredEvent {
  ChainedEvent event;
  std::string hash;
};

StoreResult<StoredEvent> stored_event_from_row(const sql::Row& row) {
  return StoredEvent{
      ChainedEvent{row.get<std::int64_t>("seq"), row.get<std::int64_t>("ts"),
                   row.get<std::string>("actor"), row.get<std::string>("kind"),
                   row.get<std::optional<std::string>>("entity"),
                   row.get<std::optional<std::string>>("entity_id"),
                   row.get<std::optional<std::string>>("mode"), row.get<std::string>("details"),
                   row.get<std::string>("prev_hash")},
      row.get<std::string>("hash")};
}

}  // namespace

std::string audit_event_hash(std::int64_t seq, std::int64_t ts, std::string_view actor,
                             std::string_view kind, std::optional<std::string_view> entity,
                             std::optional<std::string_view> entity_id,
                             std::optional<std::string_view> mode, std::string_view details,
                             std::string_view prev_hash) {
  std::string input;
  append_field(input, std::to_string(seq));
  append_field(input, std::to_string(ts));
  append_field(input, actor);
  append_field(input, kind);
  append_field(input, entity.value_or(kAbsentField));
  append_field(input, entity_id.value_or(kAbsentField));
  append_field(input, mode.value_or(kAbsentField));
  append_field(input, details);
  append_field(input, prev_hash);
  const auto digest = detail::sha256(input);
  return detail::lower_hex(digest);
}

Task<StoreResult<std::int64_t>> append_audit_event(Store store, NewAuditEvent event) {
  ChainedEvent chained;
  chained.actor = std::string(json::enum_text(event.actor));
  chained.kind = std::move(event.kind);
  chained.entity = std::move(event.entity);
  chained.entity_id = std::move(event.entity_id);
  if (event.mode) chained.mode = std::string(trading_mode_text(*event.mode));
  chained.details = log::redact_text(json::write(event.details));

  auto guard = co_await store.audit_lock().lock();
  auto append = [chained = std::move(chained),
                 &clock = store.pool().clock()](sql::Connection& connection) mutable {
    return detail::in_transaction(connection, detail::kBeginImmediate, [&](sql::Connection& c) {
      return insert_next(c, chained, clock);
    });
  };
  co_return co_await store.pool().run(std::move(append));
}

Task<StoreResult<std::vector<AuditRow>>> list_recent_audit_events(Store store, std::int64_t limit) {
  auto list = [limit = rows::clamp_limit(limit, kMaxListed)](sql::Connection& connection) {
    return rows::decode_all(connection, kSelectRecent, audit_event_from_row, limit);
  };
  co_return co_await store.pool().run(std::move(list));
}

Task<StoreResult<AuditVerification>> audit_verify(Store store) {
  auto read = [](sql::Connection& connection) {
    return rows::decode_all(connection, kSelectChain, stored_event_from_row);
  };
  auto chain = co_await store.pool().run(std::move(read));
  if (!chain) co_return StoreResult<AuditVerification>(std::unexpect, std::move(chain.error()));

  AuditVerification verification{static_cast<std::int64_t>(chain->size()), std::nullopt};
  std::int64_t expected_seq = 1;
  std::string_view expected_prev = kAuditGenesisHash;
  for (const auto& [event, hash] : *chain) {
    if (event.seq != expected_seq || event.prev_hash != expected_prev || event.hash() != hash) {
      verification.first_broken_seq = event.seq;
      break;
    }
    ++expected_seq;
    expected_prev = hash;
  }
  co_return verification;
}

}  // namespace zolt::store
