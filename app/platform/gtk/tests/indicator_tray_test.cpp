#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>
#include <vector>
#include <zolt/platform/indicator_tray.hpp>
#include <zolt/platform/main_tray.hpp>

namespace zolt::platform {
namespace {

struct ShownItem {
  std::string label;  // empty for a separator
  bool enabled;
};

std::vector<GtkWidget*> children_of(GtkMenu* menu) {
  std::vector<GtkWidget*> widgets;
  GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
  for (GList* child = children; child != nullptr; child = child->next) {
    widgets.push_back(GTK_WIDGET(child->data));
  }
  g_list_free(children);
  return widgets;
}

std::vector<ShownItem> shown_items(GtkMenu* menu) {
  std::vector<ShownItem> items;
  for (GtkWidget* widget : children_of(menu)) {
    const bool separator = GTK_IS_SEPARATOR_MENU_ITEM(widget);
    items.push_back({separator ? "" : gtk_menu_item_get_label(GTK_MENU_ITEM(widget)),
                     static_cast<bool>(gtk_widget_get_sensitive(widget))});
  }
  return items;
}

bool operator==(const ShownItem& a, const ShownItem& b) {
  return a.label == b.label && a.enabled == b.enabled;
}

TEST(IndicatorTray, ShowsTheMainMenuAndRunsItsActions) {
  if (std::getenv("DISPLAY") == nullptr || !gtk_init_check(nullptr, nullptr)) {
    GTEST_SKIP() << "needs a display";
  }
  std::vector<std::string> done;
  auto tray = IndicatorTray::create(
      main_tray_options({[&] { done.push_back("open"); }, [&] { done.push_back("reload"); },
                         [&] { done.push_back("quit"); }},
                        {}));
  ASSERT_TRUE(tray.has_value()) << tray.error();
  GtkMenu* menu = (*tray)->menu();

  EXPECT_EQ(shown_items(menu), (std::vector<ShownItem>{
                                   {"Open Dovra", true},
                                   {"Reload screen", true},
                                   {"", true},
                                   {"Quit Dovra", true},
                               }));

  const std::vector<GtkWidget*> widgets = children_of(menu);
  EXPECT_EQ((*tray)->click_target(), widgets[0]);
  for (GtkWidget* widget : widgets) gtk_menu_item_activate(GTK_MENU_ITEM(widget));
  EXPECT_EQ(done, (std::vector<std::string>{"open", "reload", "quit"}));

  EXPECT_TRUE((*tray)->set_item_enabled("quit", false));
  EXPECT_FALSE(gtk_widget_get_sensitive(widgets[3]));
  EXPECT_FALSE((*tray)->set_item_enabled("missing", false));
  EXPECT_FALSE((*tray)->set_item_enabled("", false));  // separators have no id
}

}  // namespace
}  // namespace zolt::platform
