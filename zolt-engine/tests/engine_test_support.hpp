#pragma once
// An engine over a real store and a fake clock, its coroutines run on this thread.
#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>
#include <zolt/broker/market_cache.hpp>
#include <zolt/engine/trader.hpp>
#include <zolt/testkit/fake_order_api.hpp>

#include "day_roll_test_support.hpp"

namespace zolt::engine::testing {

class EngineTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    trader = engine_new(io.get_executor(), *clock, *db, cache, std::make_shared<MarketCalendar>(),
                        paper, settings);
  }
  void TearDown() override {
    trader.reset();
    StoreTest::TearDown();
  }

  // Runs `work(*trader)` on the engine's strand and gives back its result.
  template <class Work>
  auto on_engine(Work work) {
    auto call = engine_call(trader, std::move(work));
    if constexpr (std::is_void_v<typename decltype(call)::value_type>) {
      run_void(std::move(call));
    } else {
      return run(std::move(call));
    }
  }

  // Runs io until `done` holds, for at most 5 s of real time (the store's threads answer in
  // real time).
  void run_until(const std::function<bool()>& done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < give_up) {
      io.restart();
      if (io.poll() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(done()) << "gave up waiting";
  }

  // Collects every engine event published from now on into `events`.
  void watch_events() {
    boost::asio::co_spawn(io, collect_events(trader->events.subscribe(), &events),
                          boost::asio::detached);
  }

  TradingSettings settings;
  std::shared_ptr<broker::MarketCache> cache = broker::market_cache_new(*clock);
  std::shared_ptr<testkit::FakeOrderApi> paper =
      std::make_shared<testkit::FakeOrderApi>(*clock, "paper", true);
  TraderPtr trader;
  std::vector<EngineEvent> events;

 private:
  static Task<void> collect_events(Broadcast<EngineEvent>::Receiver receiver,
                                   std::vector<EngineEvent>* out) {
    for (;;) {
      auto next = co_await receiver.recv();
      if (next) {
        out->push_back(std::move(*next));
      } else if (std::holds_alternative<BroadcastClosed>(next.error())) {
        co_return;
      }
    }
  }
};

}  // namespace zolt::engine::testing
