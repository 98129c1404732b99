#pragma once
// The crash reports as the front end lists them, and the dismissal that marks them seen.
#include <string_view>
#include <zolt/app/ipc_command.hpp>

namespace zolt::app {

inline constexpr std::string_view kCrashLastSeenSetting = "crash.last_seen";

// {"reports": [{"file", "at", "summary"}, ...] newest first, "unseen"}
Task<IpcReply> crash_reports(CommandCall call);
Task<IpcReply> dismiss_crashes(CommandCall call);

}  // namespace zolt::app
