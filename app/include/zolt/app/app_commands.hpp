#pragma once
// Facts about the installation, the UI theme and start at login. Every change is audited.
#include <string_view>
#include <zolt/app/ipc_command.hpp>

namespace zolt::app {

inline constexpr std::string_view kThemeSetting = "ui.theme";

// {"version", "dataDir", "logDir", "dbPath", "journalMode", "vaultOk", "vaultError"}
Task<IpcReply> app_info(CommandCall call);
// "system", "light" or "dark"; anything else stored reads as "system".
Task<IpcReply> get_theme(CommandCall call);
Task<IpcReply> set_theme(CommandCall call);
IpcReply autostart_get(const CommandCall& call);
Task<IpcReply> autostart_set(CommandCall call);

}  // namespace zolt::app
