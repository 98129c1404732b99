#include <utility>
#include <zolt/app/app_state.hpp>
#include <zolt/app/audit_commands.hpp>

namespace zolt::app {
namespace {

nlohmann::ordered_json text_or_null(const std::optional<std::string>& text) {
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

}  // namespace

nlohmann::ordered_json audit_event_to_json(std::span<const store::AuditRow> rows) {
  auto events = nlohmann::ordered_json::array();
  for (const store::AuditRow& row : rows) {
    events.push_back({
        {"seq", row.seq},
        {"ts", row.ts},
        {"actor", row.actor},
        {"kind", row.kind},
        {"entity", text_or_null(row.entity)},
        {"entityId", text_or_null(row.entity_id)},
        {"mode", text_or_null(row.mode)},
        {"details", nlohmann::ordered_json(row.details)},
        {"hash", row.hash},
    });
  }
  return events;
}

Task<IpcReply> audit_verify(CommandCall call) {
  auto state = call.state<AppState>("state");
  if (!state) co_return std::unexpected(std::move(state.error()));
  auto walk = store::audit_verify((*state)->store);
  auto verified = co_await std::move(walk);
  if (!verified) co_return std::unexpected(verified.error().text());
  co_return nlohmann::ordered_json{
      {"entries", verified->entries},
      {"firstBrokenSeq", verified->first_broken_seq
                             ? nlohmann::ordered_json(*verified->first_broken_seq)
                             : nlohmann::ordered_json(nullptr)},
  };
}

Task<IpcReply> audit_recent(CommandCall call) {
  auto limit = call.arg<std::int64_t>("limit");
  if (!limit) co_return std::unexpected(std::move(limit.error()));
  auto state = call.state<AppState>("state");
  if (!state) co_return std::unexpected(std::move(state.error()));
  auto read = store::list_recent_audit_events((*state)->store, *limit);
  auto rows = co_await std::move(read);
  if (!rows) co_return std::unexpected(rows.error().text());
  co_return audit_event_to_json(*rows);
}

}  // namespace zolt::app
