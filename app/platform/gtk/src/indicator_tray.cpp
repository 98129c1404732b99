#include <libayatana-appindicator/app-indicator.h>

#include <zolt/platform/indicator_tray.hpp>

namespace zolt::platform {

std::expected<std::unique_ptr<IndicatorTray>, std::string> IndicatorTray::create(
    TrayOptions options) {
  AppIndicator* indicator =
      app_indicator_new(options.id.c_str(), "", APP_INDICATOR_CATEGORY_APPLICATION_STATUS);
  if (indicator == nullptr) return std::unexpected(std::string("cannot create the tray icon"));
  GtkWidget* menu = gtk_menu_new();
  if (menu == nullptr) {
    g_object_unref(indicator);
    return std::unexpected(std::string("cannot create the tray menu"));
  }
  std::unique_ptr<IndicatorTray> tray(new IndicatorTray(indicator, GTK_MENU(menu)));
  tray->add_items(std::move(options.menu));
  for (const auto& item : tray->items_) {
    if (!item->item.id.empty() && item->item.id == options.click_item) {
      app_indicator_set_secondary_activate_target(indicator, item->widget);
    }
  }
  app_indicator_set_menu(indicator, tray->menu_);
  tray->set_tooltip(options.tooltip);
  tray->set_icon(options.icon);
  app_indicator_set_status(indicator, APP_INDICATOR_STATUS_ACTIVE);
  return tray;
}

IndicatorTray::IndicatorTray(AppIndicator* indicator, GtkMenu* menu)
    : indicator_(indicator), menu_(GTK_MENU(g_object_ref_sink(menu))) {}

IndicatorTray::~IndicatorTray() {
  app_indicator_set_status(indicator_, APP_INDICATOR_STATUS_PASSIVE);
  g_object_unref(indicator_);
  gtk_widget_destroy(GTK_WIDGET(menu_));  // also disconnects the handlers that point at items_
  g_object_unref(menu_);
}

void IndicatorTray::add_items(std::vector<TrayItem> items) {
  for (TrayItem& entry : items) {
    auto item = std::make_unique<Item>();
    item->item = std::move(entry);
    if (item->item.id.empty()) {
      item->widget = gtk_separator_menu_item_new();
    } else {
      item->widget = gtk_menu_item_new_with_label(item->item.label.c_str());
      g_signal_connect(item->widget, "activate", G_CALLBACK(on_activate), item.get());
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu_), item->widget);
    gtk_widget_show(item->widget);
    items_.push_back(std::move(item));
  }
}

void IndicatorTray::on_activate(GtkMenuItem*, gpointer item) {
  const TrayItem& tray_item = static_cast<Item*>(item)->item;
  if (tray_item.on_click) tray_item.on_click();
}

void IndicatorTray::set_tooltip(std::string_view text) {
  app_indicator_set_title(indicator_, std::string(text).c_str());
}

// Indicators take an icon by name from a theme folder, so the image's own folder becomes the
// theme path and its file name without extension the name.
void IndicatorTray::set_icon(const std::filesystem::path& icon) {
  if (icon.empty()) {
    app_indicator_set_icon_full(indicator_, "", "");
    return;
  }
  app_indicator_set_icon_theme_path(indicator_, icon.parent_path().c_str());
  app_indicator_set_icon_full(indicator_, icon.stem().c_str(), "");
}

bool IndicatorTray::set_item_enabled(std::string_view id, bool enabled) {
  for (const auto& item : items_) {
    if (!id.empty() && item->item.id == id) {
      gtk_widget_set_sensitive(item->widget, enabled);
      return true;
    }
  }
  return false;
}

GtkWidget* IndicatorTray::click_target() const {
  return app_indicator_get_secondary_activate_target(indicator_);
}

}  // namespace zolt::platform
