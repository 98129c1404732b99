#include <zolt/platform/main_tray.hpp>

namespace zolt::platform {

TrayOptions main_tray_options(MainTrayActions actions, std::filesystem::path icon) {
  TrayOptions options;
  options.id = "main";
  options.tooltip = "Dovra";
  options.icon = std::move(icon);
  options.menu = {
      {std::string(kTrayOpenItem), "Open Dovra", std::move(actions.open)},
      {std::string(kTrayReloadItem), "Reload screen", std::move(actions.reload)},
      {},
      {std::string(kTrayQuitItem), "Quit Dovra", std::move(actions.quit)},
  };
  options.click_item = kTrayOpenItem;
  return options;
}

}  // namespace zolt::platform
