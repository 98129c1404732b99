#pragma once
// The app-lock, database-status and recovery-key commands over the store's bodies, and the
// market clock: the state each body works with, taken from the registered objects.
#include <zolt/app/ipc_command.hpp>

namespace zolt::app {

Task<IpcReply> security_status(CommandCall call);
Task<IpcReply> unlock_app(CommandCall call);
Task<IpcReply> lock_app(CommandCall call);
Task<IpcReply> set_app_password(CommandCall call);
Task<IpcReply> clear_app_password(CommandCall call);
Task<IpcReply> totp_begin(CommandCall call);
Task<IpcReply> totp_enable(CommandCall call);
Task<IpcReply> totp_disable(CommandCall call);
// Works in a locked start too, without the reminder members.
Task<IpcReply> database_status(CommandCall call);
// In a locked start a restored key restarts the program; in a normal run it is only stored.
Task<IpcReply> restore_recovery_key(CommandCall call);
Task<IpcReply> export_recovery_key(CommandCall call);
Task<IpcReply> recovery_key_saved(CommandCall call);
Task<IpcReply> dismiss_recovery_reminder(CommandCall call);

IpcReply market_status(const CommandCall& call);

}  // namespace zolt::app
