#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <zolt/platform/main_tray.hpp>

namespace zolt::platform {
namespace {

TEST(MainTray, MenuItemsInOrderWithTheirActions) {
  std::vector<std::string> done;
  auto options =
      main_tray_options({[&] { done.push_back("open"); }, [&] { done.push_back("reload"); },
                         [&] { done.push_back("quit"); }},
                        "/opt/dovra/icon.png");
  EXPECT_EQ(options.id, "main");
  EXPECT_EQ(options.tooltip, "Dovra");
  EXPECT_EQ(options.icon, "/opt/dovra/icon.png");
  EXPECT_EQ(options.click_item, "open");

  struct Expected {
    const char* id;
    const char* label;
  };
  const std::vector<Expected> expected = {
      {"open", "Open Dovra"}, {"reload", "Reload screen"}, {"", ""}, {"quit", "Quit Dovra"}};
  ASSERT_EQ(options.menu.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(options.menu[i].id, expected[i].id);
    EXPECT_EQ(options.menu[i].label, expected[i].label);
    if (options.menu[i].on_click) options.menu[i].on_click();
  }
  EXPECT_EQ(done, (std::vector<std::string>{"open", "reload", "quit"}));
}

}  // namespace
}  // namespace zolt::platform
