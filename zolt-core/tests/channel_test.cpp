#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <zolt/core/channel.hpp>

#include "task_probe.hpp"

namespace zolt {
namespace {

using Strings = std::vector<std::string>;

// Receives until the channel ends or `limit` values came.
Task<Strings> drain(ChannelReceiver<std::string>& receiver, std::size_t limit) {
  Strings seen;
  while (seen.size() < limit) {
    auto value = co_await receiver.recv();
    if (!value) break;
    seen.push_back(std::move(*value));
  }
  co_return seen;
}

std::string outcome(const SendResult<std::string>& result) {
  if (result) return "sent";
  return (result.error().reason == SendError::Full ? "full: " : "closed: ") + result.error().value;
}

class ChannelTest : public ::testing::Test {
 protected:
  void settle() { test::settle(io); }

  Task<std::string> send(BoundedSender<std::string>& sender, std::string value) {
    co_return outcome(co_await sender.send(std::move(value)));
  }

  std::vector<std::unique_ptr<test::TaskProbe<std::string>>> senders;
  boost::asio::io_context io;
};

TEST_F(ChannelTest, TrySendTellsFullFromClosedAndHandsTheValueBack) {
  auto [sender, receiver] = bounded_channel<std::string>(2);
  EXPECT_EQ(outcome(sender.try_send("a")), "sent");
  EXPECT_EQ(outcome(sender.try_send("b")), "sent");
  EXPECT_EQ(outcome(sender.try_send("c")), "full: c");

  auto one = test::probe(io, drain(receiver, 1));
  settle();
  EXPECT_EQ(one->value(), Strings{"a"});
  EXPECT_EQ(outcome(sender.try_send("c")), "sent");

  { auto gone = std::move(receiver); }
  EXPECT_EQ(outcome(sender.try_send("d")), "closed: d");
}

TEST_F(ChannelTest, WaitingSendersGetInInArrivalOrder) {
  auto [sender, receiver] = bounded_channel<std::string>(1);
  ASSERT_TRUE(sender.try_send("a"));
  for (const char* value : {"b", "c", "d"}) senders.push_back(test::probe(io, send(sender, value)));
  settle();
  EXPECT_FALSE(senders[0]->done());
  EXPECT_EQ(outcome(sender.try_send("late")), "full: late");  // no jumping the queue

  auto all = test::probe(io, drain(receiver, 4));
  settle();
  EXPECT_EQ(all->value(), (Strings{"a", "b", "c", "d"}));
  for (auto& s : senders) EXPECT_EQ(s->value(), "sent");
}

TEST_F(ChannelTest, ReceiverDrainsWhatIsQueuedAfterTheSendersAreGone) {
  auto [sender, receiver] = bounded_channel<std::string>(4);
  auto copy = sender;
  ASSERT_TRUE(sender.try_send("a"));
  ASSERT_TRUE(copy.try_send("b"));
  { auto gone = std::move(sender); }
  ASSERT_TRUE(copy.try_send("c"));  // a sender is still there
  { auto gone = std::move(copy); }

  auto all = test::probe(io, drain(receiver, 10));
  settle();
  EXPECT_EQ(all->value(), (Strings{"a", "b", "c"}));
}

TEST_F(ChannelTest, CloseRefusesWaitingSendersAndWakesTheReceiverAfterTheDrain) {
  auto [sender, receiver] = bounded_channel<std::string>(1);
  ASSERT_TRUE(sender.try_send("a"));
  senders.push_back(test::probe(io, send(sender, "b")));
  settle();

  sender.close();
  settle();
  EXPECT_EQ(senders[0]->value(), "closed: b");
  EXPECT_EQ(outcome(sender.try_send("c")), "closed: c");

  auto all = test::probe(io, drain(receiver, 10));
  settle();
  EXPECT_EQ(all->value(), Strings{"a"});
}

TEST_F(ChannelTest, ReceiverGoneRefusesWaitingSenders) {
  auto [sender, receiver] = bounded_channel<std::string>(1);
  ASSERT_TRUE(sender.try_send("a"));
  senders.push_back(test::probe(io, send(sender, "b")));
  settle();

  { auto gone = std::move(receiver); }
  settle();
  EXPECT_EQ(senders[0]->value(), "closed: b");
}

TEST_F(ChannelTest, CancelledSendDropsItsValueAndTheNextSenderMovesUp) {
  auto [sender, receiver] = bounded_channel<std::string>(1);
  ASSERT_TRUE(sender.try_send("a"));
  senders.push_back(test::probe(io, send(sender, "b")));
  senders.push_back(test::probe(io, send(sender, "c")));
  settle();

  senders[0]->cancel();
  settle();
  EXPECT_TRUE(senders[0]->aborted());

  auto two = test::probe(io, drain(receiver, 2));
  settle();
  EXPECT_EQ(two->value(), (Strings{"a", "c"}));
}

TEST_F(ChannelTest, CancelledReceiveLosesNothing) {
  auto [sender, receiver] = unbounded_channel<std::string>();
  auto waiting = test::probe(io, receiver.recv());
  settle();
  waiting->cancel();
  settle();
  EXPECT_TRUE(waiting->aborted());

  ASSERT_TRUE(sender.send("a"));
  sender.close();
  auto all = test::probe(io, drain(receiver, 10));
  settle();
  EXPECT_EQ(all->value(), Strings{"a"});
}

TEST_F(ChannelTest, UnboundedSendersOnManyThreadsNeverWaitAndKeepTheirOwnOrder) {
  constexpr int kThreads = 8;
  constexpr int kEach = 1000;
  auto [sender, receiver] = unbounded_channel<std::string>();
  auto all = test::probe(io, drain(receiver, kThreads * kEach + 1));
  std::jthread runner([this] { io.run(); });
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([sender = sender, t]() mutable {
        for (int i = 0; i < kEach; ++i) EXPECT_TRUE(sender.send(std::to_string(t * kEach + i)));
      });
    }
  }
  { auto gone = std::move(sender); }  // the threads' copies are gone too: the channel closes
  runner.join();

  const auto& seen = all->value();
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kEach));
  std::vector<int> last(kThreads, -1);
  for (const auto& text : seen) {
    const int value = std::stoi(text);
    EXPECT_GT(value % kEach, last[value / kEach]);
    last[value / kEach] = value % kEach;
  }

  auto [late_sender, late_receiver] = unbounded_channel<std::string>();
  { auto gone = std::move(late_receiver); }
  EXPECT_EQ(late_sender.send("x").error().reason, SendError::Closed);
}

}  // namespace
}  // namespace zolt
