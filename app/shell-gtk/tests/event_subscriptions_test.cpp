#include <gtest/gtest.h>
#include <zolt/shell/event_subscriptions.hpp>

namespace zolt::shell {
namespace {

TEST(EventSubscriptions, KeepsOnlyListenedEventsInEmitOrder) {
  EventSubscriptions page;
  page.offer("tick", "early");  // nobody listens yet
  auto tick = page.listen("tick");
  page.listen("engine");
  page.offer("tick", "t1");
  page.offer("market-data", "m1");
  page.offer("engine", "e1");
  page.offer("tick", "t2");
  EXPECT_EQ(page.take(), (std::vector<std::string>{"t1", "e1", "t2"}));
  EXPECT_FALSE(page.has_pending());

  EXPECT_FALSE(page.unlisten("engine", tick));  // the id belongs to another event
  EXPECT_TRUE(page.unlisten("tick", tick));
  EXPECT_FALSE(page.unlisten("tick", tick));
  page.offer("tick", "t3");
  EXPECT_FALSE(page.has_pending());
}

TEST(EventSubscriptions, TwoSubscriptionsToOneEventGetItOnce) {
  EventSubscriptions page;
  auto first = page.listen("tick");
  auto second = page.listen("tick");
  EXPECT_NE(first, second);
  page.offer("tick", "t1");
  EXPECT_EQ(page.take().size(), 1u);
  EXPECT_TRUE(page.unlisten("tick", first));
  EXPECT_TRUE(page.listens_for("tick"));
}

TEST(EventSubscriptions, ANewDocumentStartsEmpty) {
  EventSubscriptions page;
  auto old = page.listen("tick");
  page.offer("tick", "t1");
  page.clear();
  EXPECT_FALSE(page.has_pending());
  EXPECT_FALSE(page.listens_for("tick"));
  EXPECT_GT(page.listen("tick"), old);  // ids are never reused within the process
}

}  // namespace
}  // namespace zolt::shell
