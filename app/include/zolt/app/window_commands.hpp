#pragma once
// The front end's hands on the desktop: outside pages by name, windows by label, the support
// folders, full screen. Each runs on the main thread inside its dispatch.
#include <optional>
#include <string_view>
#include <zolt/app/ipc_command.hpp>

namespace zolt::app {

inline constexpr std::string_view kWindowClosed = "That window is closed.";
inline constexpr std::string_view kUnknownFolder = "Unknown folder.";

// The address behind a link target, or none for a name that is not one.
std::optional<std::string_view> link_address(std::string_view target);

IpcReply open_link(const CommandCall& call);
IpcReply window_focus(const CommandCall& call);
IpcReply window_labels(const CommandCall& call);
IpcReply open_support_folder(const CommandCall& call);
IpcReply set_fullscreen(const CommandCall& call);

}  // namespace zolt::app
