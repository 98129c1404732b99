#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <zolt/core/watch.hpp>

#include "task_probe.hpp"

namespace zolt {
namespace {

using Strings = std::vector<std::string>;

// Notes the value after every change it is woken for, then "closed".
Task<Strings> follow(Watch<std::string>::Receiver receiver) {
  Strings seen;
  while (co_await receiver.changed()) seen.push_back(receiver.get());
  seen.push_back("closed");
  co_return seen;
}

class WatchTest : public ::testing::Test {
 protected:
  void settle() { test::settle(io); }

  boost::asio::io_context io;
};

TEST_F(WatchTest, ReceiverStartsAtTheCurrentValueAndSeesOnlyTheLatest) {
  Watch<std::string> watch("off");
  auto receiver = watch.subscribe();
  EXPECT_EQ(receiver.get(), "off");
  EXPECT_EQ(*receiver.borrow(), "off");

  auto probe = test::probe(io, follow(receiver));
  settle();
  EXPECT_FALSE(probe->done());  // the current value is not a change

  watch.send("starting");
  watch.send("online");  // before the follower runs: it sees the latest only
  settle();
  watch.send("error");
  settle();
  watch.close();
  settle();
  EXPECT_EQ(probe->value(), (Strings{"online", "error", "closed"}));
  EXPECT_EQ(watch.get(), "error");
}

TEST_F(WatchTest, ChangeMadeBeforeCloseIsStillReported) {
  Watch<std::string> watch("off");
  auto receiver = watch.subscribe();
  watch.send("online");
  watch.close();
  watch.send("ignored");
  auto probe = test::probe(io, follow(receiver));
  settle();
  EXPECT_EQ(probe->value(), (Strings{"online", "closed"}));
}

TEST_F(WatchTest, ClosesWhenTheLastSenderIsGone) {
  std::optional<Watch<std::string>> watch(std::in_place, "off");
  auto copy = *watch;
  auto probe = test::probe(io, follow(watch->subscribe()));
  settle();

  watch.reset();
  settle();
  EXPECT_FALSE(probe->done());

  copy.send("online");
  { auto gone = std::move(copy); }
  settle();
  EXPECT_EQ(probe->value(), (Strings{"online", "closed"}));
}

TEST_F(WatchTest, CancelledWaitMissesNoChange) {
  Watch<std::string> watch("off");
  auto receiver = watch.subscribe();
  auto waiting = test::probe(io, receiver.changed());
  settle();
  waiting->cancel();
  settle();
  EXPECT_TRUE(waiting->aborted());

  watch.send("online");
  auto again = test::probe(io, receiver.changed());
  settle();
  EXPECT_TRUE(again->value());
  EXPECT_EQ(receiver.get(), "online");
  watch.close();
}

}  // namespace
}  // namespace zolt
