#pragma once
// An engine whose exit path and order cancels are fakes that record what they were asked: the
// ground the kill switch, flatten, daily limit, day roll and start-up tests stand on.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <zolt/engine/order_tag.hpp>
#include <zolt/engine/trader.hpp>
#include <zolt/store/positions.hpp>

#include "engine_test_support.hpp"

namespace zolt::engine::testing {

// An order of a book: the engine's own when `own`, working unless a status is given.
inline broker::BrokerOrder book_order(std::string id, bool own,
                                      OrderStatus status = OrderStatus::Open) {
  broker::BrokerOrder order;
  order.order_id = id;
  if (own) order.tag = std::string(1, kOrderTagPrefix) + id;
  order.key = {Exchange::NFO, "NIFTYFUT"};
  order.quantity = 50;
  order.status = status;
  return order;
}

inline broker::BrokerResult<broker::OrderBook> book_of(std::vector<broker::BrokerOrder> orders) {
  broker::OrderBook book;
  book.orders = std::move(orders);
  return book;
}

// What the fake exit path was asked.
struct ExitCall {
  ExitRequest request;
  std::string strategy_id;
  std::string key;
  TradingMode mode = TradingMode::Paper;
  store::IntentPurpose purpose = store::IntentPurpose::Exit;
};

class ExitPathTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    trader->hooks.engine_exit_position = [this](ExitRequest request, TraderPtr,
                                                std::string strategy_id, InstrumentKey key,
                                                TradingMode mode, Product,
                                                store::IntentPurpose purpose) {
      return fake_exit(this, ExitCall{request, std::move(strategy_id), key.text(), mode, purpose});
    };
    trader->hooks.cancel_broker_order = [this](TraderPtr, std::shared_ptr<broker::OrderApi> api,
                                               std::string order_id, TradingMode) {
      return fake_cancel(this, std::move(api), std::move(order_id));
    };
    watch_events();
  }

  // A stored position, also in the engine's list when it is open.
  store::Position open(std::string strategy_id, std::string symbol, std::int64_t quantity,
                       TradingMode mode = TradingMode::Paper) {
    store::Position row =
        store::position_new(std::move(strategy_id), {Exchange::NFO, std::move(symbol)}, mode,
                            Product::Nrml, clock->now());
    row.position.net_quantity = quantity;
    row.position.average_price = Decimal(100);
    auto stored = run(store::upsert_position(*db, row));
    EXPECT_TRUE(stored.has_value());
    if (quantity != 0) trader->positions.push_back(row);
    return row;
  }

  // The published events of one kind, in order.
  template <class T>
  std::vector<T> events_of() {
    io.restart();
    while (io.poll() != 0) {
    }
    std::vector<T> found;
    for (const EngineEvent& event : events) {
      if (const T* kind = std::get_if<T>(&event)) found.push_back(*kind);
    }
    return found;
  }

  std::vector<ExitCall> exits;
  std::deque<ExitOutcome> exit_answers;   // then closing
  std::function<void()> on_exit;          // runs inside each exit
  std::vector<std::string> cancels;       // "{broker id}:{order id}"
  std::deque<TextResult> cancel_answers;  // then success

 private:
  static Task<ExitOutcome> fake_exit(ExitPathTest* test, ExitCall call) {
    test->exits.push_back(std::move(call));
    if (test->on_exit) test->on_exit();
    if (test->exit_answers.empty()) co_return ExitClosing{};
    ExitOutcome answer = std::move(test->exit_answers.front());
    test->exit_answers.pop_front();
    co_return answer;
  }
  static Task<TextResult> fake_cancel(ExitPathTest* test, std::shared_ptr<broker::OrderApi> api,
                                      std::string order_id) {
    test->cancels.push_back(std::string(api->id()) + ":" + order_id);
    if (test->cancel_answers.empty()) co_return TextResult();
    TextResult answer = std::move(test->cancel_answers.front());
    test->cancel_answers.pop_front();
    co_return answer;
  }
};

}  // namespace zolt::engine::testing
