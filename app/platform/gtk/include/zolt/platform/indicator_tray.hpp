#pragma once
// The Linux tray: an application indicator (a StatusNotifierItem, or an XEmbed icon where the
// desktop has no indicator host) with a GTK menu. Indicator hosts open the menu on a click and
// hand only a middle click to the program, which runs the options' click item. The tooltip is
// the indicator's title. GTK main thread only, after GTK is initialised.
#include <gtk/gtk.h>

#include <expected>
#include <memory>
#include <string>
#include <vector>
#include <zolt/platform/tray.hpp>

struct _AppIndicator;

namespace zolt::platform {

class IndicatorTray final : public Tray {
 public:
  static std::expected<std::unique_ptr<IndicatorTray>, std::string> create(TrayOptions options);
  ~IndicatorTray() override;
  IndicatorTray(const IndicatorTray&) = delete;
  IndicatorTray& operator=(const IndicatorTray&) = delete;

  void set_tooltip(std::string_view text) override;
  void set_icon(const std::filesystem::path& icon) override;
  bool set_item_enabled(std::string_view id, bool enabled) override;

  // The menu as the indicator shows it.
  GtkMenu* menu() const { return menu_; }
  // The menu item a middle click on the icon activates; null when there is none.
  GtkWidget* click_target() const;

 private:
  struct Item {
    TrayItem item;
    GtkWidget* widget = nullptr;
  };

  IndicatorTray(_AppIndicator* indicator, GtkMenu* menu);
  void add_items(std::vector<TrayItem> items);
  static void on_activate(GtkMenuItem* widget, gpointer item);

  _AppIndicator* indicator_;
  GtkMenu* menu_;
  std::vector<std::unique_ptr<Item>> items_;  // stable addresses for the signal handlers
};

}  // namespace zolt::platform
