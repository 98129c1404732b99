#pragma once
// The icon in the notification area: an image, a tooltip and a menu of labelled items. Build it
// and call it on the GUI thread; item actions run there too.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::platform {

struct TrayItem {
  std::string id;  // empty: a separator line
  std::string label;
  std::function<void()> on_click;
};

struct TrayOptions {
  std::string id;
  std::string tooltip;
  std::filesystem::path icon;  // an image file; empty: the icon has no image
  std::vector<TrayItem> menu;  // every item enabled, none with a keyboard accelerator
  // The item whose action a click on the icon itself runs, where the desktop hands such clicks
  // to the program rather than opening the menu; empty for none.
  std::string click_item;
};

class Tray {
 public:
  virtual ~Tray() = default;
  virtual void set_tooltip(std::string_view text) = 0;
  virtual void set_icon(const std::filesystem::path& icon) = 0;
  // False when the menu has no item with this id.
  virtual bool set_item_enabled(std::string_view id, bool enabled) = 0;
};

}  // namespace zolt::platform
