#pragma once
// Dovra's own tray icon: id "main", tooltip "Dovra", and the menu "Open Dovra", "Reload screen",
// a separator, "Quit Dovra". A click on the icon opens the main window, like "Open Dovra".
#include <filesystem>
#include <functional>
#include <string_view>
#include <zolt/platform/tray.hpp>

namespace zolt::platform {

inline constexpr std::string_view kTrayOpenItem = "open";
inline constexpr std::string_view kTrayReloadItem = "reload";
inline constexpr std::string_view kTrayQuitItem = "quit";

struct MainTrayActions {
  std::function<void()> open;    // bring the main window forward
  std::function<void()> reload;  // reload every window's page
  std::function<void()> quit;    // start the quit request
};

// `icon` is the application's window icon; empty when it has none.
TrayOptions main_tray_options(MainTrayActions actions, std::filesystem::path icon);

}  // namespace zolt::platform
