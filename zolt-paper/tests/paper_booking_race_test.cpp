#include <gtest/gtest.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/use_future.hpp>
#include <future>
#include <thread>

#include "paper_fixture.hpp"

namespace zolt::paper {
namespace {

using namespace testing;

// Orders placed at the same time from many threads, each awaiting the instrument master in the
// middle of its funds check, never book more margin than the account has.
TEST(PaperBookingRace, ConcurrentOrdersNeverOverspendTheFunds) {
  constexpr int kThreads = 8;
  constexpr int kOrders = 300;
  constexpr int kAffordable = 100;  // 100000 of capital, 1000 of margin each

  boost::asio::io_context io(kThreads);
  auto cache = broker::market_cache_new();
  auto [sender, receiver] = unbounded_channel<PaperReport>();
  auto broker = std::make_shared<PaperBroker>(cache, std::move(sender));
  auto instruments = std::make_shared<FakeInstruments>();
  instruments->yields = true;
  broker->paper_set_instrument_source(instruments);
  auto account = broker->paper_account();
  account.capital = Decimal(100'000);
  broker->paper_set_capital(account);

  auto work = boost::asio::make_work_guard(io);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) threads.emplace_back([&io] { io.run(); });
  std::vector<std::future<broker::BrokerResult<std::string>>> results;
  for (int i = 0; i < kOrders; ++i) {
    // 10 x 500 at 20 % MIS each; no price is known, so every order stays working.
    auto request = order(kInfy, Side::Buy, 10, OrderType::Limit, dec("500"));
    results.push_back(
        boost::asio::co_spawn(io, broker->place(std::move(request)), boost::asio::use_future));
  }
  int booked = 0;
  for (auto& result : results) {
    auto placed = result.get();
    if (placed) {
      ++booked;
    } else {
      EXPECT_EQ(placed.error().detail,
                "insufficient paper funds: needs about ₹1000 margin, ₹0 available (sandbox "
                "capital ₹100000)");
    }
  }
  auto funds = boost::asio::co_spawn(io, broker->paper_account_funds(), boost::asio::use_future);
  const auto left = funds.get();
  work.reset();
  for (auto& thread : threads) thread.join();

  EXPECT_EQ(booked, kAffordable);
  EXPECT_EQ(left.used, Decimal(100'000));
  EXPECT_EQ(left.available, Decimal(0));
}

}  // namespace
}  // namespace zolt::paper
