#pragma once
// Reading the audit log: the chain check and the newest events for display. Neither writes.
#include <span>
#include <zolt/app/ipc_command.hpp>
#include <zolt/store/audit.hpp>

namespace zolt::app {

// [{"seq", "ts", "actor", "kind", "entity", "entityId", "mode", "details", "hash"}, ...] in the
// rows' order; details embedded as JSON, the previous hash left out.
nlohmann::ordered_json audit_event_to_json(std::span<const store::AuditRow> rows);

// {"entries", "firstBrokenSeq"}
Task<IpcReply> audit_verify(CommandCall call);
// The newest `limit` events (clamped to 1..1000), newest first.
Task<IpcReply> audit_recent(CommandCall call);

}  // namespace zolt::app
