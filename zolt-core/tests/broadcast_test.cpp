#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include <zolt/core/broadcast.hpp>

#include "task_probe.hpp"

namespace zolt {
namespace {

using Result = BroadcastResult<int>;

std::string describe(const Result& result) {
  if (result) return std::to_string(*result);
  if (auto* lagged = std::get_if<Lagged>(&result.error())) {
    return "lagged " + std::to_string(lagged->missed);
  }
  return "closed";
}

// Receives until the broadcast ends or `limit` results came, describing each.
Task<std::vector<std::string>> drain(Broadcast<int>::Receiver receiver, std::size_t limit) {
  std::vector<std::string> seen;
  while (seen.size() < limit) {
    auto result = co_await receiver.recv();
    seen.push_back(describe(result));
    if (!result && std::holds_alternative<BroadcastClosed>(result.error())) break;
  }
  co_return seen;
}

using Strings = std::vector<std::string>;

class BroadcastTest : public ::testing::Test {
 protected:
  void settle() { test::settle(io); }

  std::vector<std::unique_ptr<test::TaskProbe<Strings>>> probes;
  boost::asio::io_context io;
};

TEST_F(BroadcastTest, EveryReceiverSeesEveryValueSentAfterItSubscribed) {
  Broadcast<int> sender(8);
  sender.send(1);  // before anyone listens: nobody sees it
  auto first = sender.subscribe();
  sender.send(2);
  auto second = sender.subscribe();
  sender.send(3);
  sender.close();

  auto a = test::probe(io, drain(first, 10));
  auto b = test::probe(io, drain(second, 10));
  settle();
  EXPECT_EQ(a->value(), (Strings{"2", "3", "closed"}));
  EXPECT_EQ(b->value(), (Strings{"3", "closed"}));
}

TEST_F(BroadcastTest, SlowReceiverIsToldHowManyItMissedOnceAndGoesOnFromTheOldestKept) {
  struct Case {
    std::size_t capacity;
    int sent;
    Strings want;
  };
  for (const auto& c : {
           Case{4, 4, {"0", "1", "2", "3", "closed"}},
           Case{4, 5, {"lagged 1", "1", "2", "3", "4", "closed"}},
           Case{4, 10, {"lagged 6", "6", "7", "8", "9", "closed"}},
           Case{1, 3, {"lagged 2", "2", "closed"}},
       }) {
    SCOPED_TRACE(testing::Message() << c.capacity << " " << c.sent);
    Broadcast<int> sender(c.capacity);
    auto receiver = sender.subscribe();
    for (int i = 0; i < c.sent; ++i) sender.send(i);
    sender.close();
    auto probe = test::probe(io, drain(receiver, 20));
    settle();
    EXPECT_EQ(probe->value(), c.want);
  }
}

TEST_F(BroadcastTest, WaitingReceiverWakesOnSendAndEndsWhenTheLastSenderIsGone) {
  std::optional<Broadcast<int>> sender(std::in_place, 4);
  auto probe = test::probe(io, drain(sender->subscribe(), 10));
  settle();
  EXPECT_FALSE(probe->done());

  auto copy = *sender;
  sender->send(7);
  settle();
  EXPECT_FALSE(probe->done());

  sender.reset();  // a copy still sends
  copy.send(8);
  settle();
  EXPECT_FALSE(probe->done());

  { auto gone = std::move(copy); }
  settle();
  EXPECT_EQ(probe->value(), (Strings{"7", "8", "closed"}));
}

TEST_F(BroadcastTest, SendsAfterCloseAreDropped) {
  Broadcast<int> sender(4);
  auto receiver = sender.subscribe();
  sender.send(1);
  sender.close();
  sender.send(2);
  auto probe = test::probe(io, drain(receiver, 10));
  settle();
  EXPECT_EQ(probe->value(), (Strings{"1", "closed"}));
}

TEST_F(BroadcastTest, CancelledReceiveLosesNothing) {
  Broadcast<int> sender(4);
  auto receiver = sender.subscribe();
  auto waiting = test::probe(io, receiver.recv());
  settle();
  waiting->cancel();
  settle();
  EXPECT_TRUE(waiting->aborted());

  sender.send(5);
  sender.close();
  auto next = test::probe(io, drain(receiver, 10));
  settle();
  EXPECT_EQ(next->value(), (Strings{"5", "closed"}));
}

TEST_F(BroadcastTest, SendersOnManyThreadsKeepTheirOwnOrder) {
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  Broadcast<int> sender(kThreads * kEach);
  auto probe = test::probe(io, drain(sender.subscribe(), kThreads * kEach + 1));
  std::jthread runner([this] { io.run(); });
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&sender, t] {
        for (int i = 0; i < kEach; ++i) sender.send(t * kEach + i);
      });
    }
  }
  sender.close();
  runner.join();

  const auto& seen = probe->value();
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kEach + 1));
  std::vector<int> last(kThreads, -1);
  for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
    const int value = std::stoi(seen[i]);
    EXPECT_GT(value % kEach, last[value / kEach]);
    last[value / kEach] = value % kEach;
  }
}

}  // namespace
}  // namespace zolt
