#pragma once
// A paper broker over a real market cache and report channel, on an io_context the test runs on
// its own thread, with the wall time on a FakeClock.
#include <gtest/gtest.h>

#include <algorithm>
#include <boost/asio/post.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_future.hpp>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>
#include <zolt/broker/instrument_lookup.hpp>
#include <zolt/broker/market_cache.hpp>
#include <zolt/core/channel.hpp>
#include <zolt/core/rfc3339.hpp>
#include <zolt/paper/paper_broker.hpp>
#include <zolt/paper/span_risk_data.hpp>
#include <zolt/testkit/fake_clock.hpp>

namespace zolt::paper::testing {

inline Decimal dec(const char* text) { return Decimal::parse(text).value(); }

inline const UtcTime kStart = *parse_rfc3339("2024-12-02T04:00:01.234Z");
inline const InstrumentKey kInfy{Exchange::NSE, "INFY"};
inline const InstrumentKey kTcs{Exchange::NSE, "TCS"};
inline const InstrumentKey kNiftyFut{Exchange::NFO, "NIFTY24DECFUT"};
inline const InstrumentKey kNiftyCall{Exchange::NFO, "NIFTY24DEC24000CE"};

inline broker::OrderRequest order(InstrumentKey key, Side side, std::uint32_t quantity,
                                  OrderType type = OrderType::Market,
                                  std::optional<Decimal> price = std::nullopt,
                                  std::optional<Decimal> trigger = std::nullopt,
                                  Product product = Product::Mis) {
  broker::OrderRequest request;
  request.key = std::move(key);
  request.side = side;
  request.quantity = quantity;
  request.order_type = type;
  request.product = product;
  request.price = price;
  request.trigger_price = trigger;
  request.tag = "intent-1";
  return request;
}

inline broker::Instrument instrument(InstrumentKey key, const char* tick,
                                     InstrumentKind kind = InstrumentKind::Eq,
                                     std::optional<Decimal> strike = std::nullopt) {
  broker::Instrument made;
  made.key = std::move(key);
  made.kind = kind;
  made.tick_size = dec(tick);
  made.strike = strike;
  return made;
}

// An order as the engine stored it: a BUY of INFY.
inline broker::BrokerOrder stored(std::string id, OrderType type, std::uint32_t quantity,
                                  OrderStatus status = OrderStatus::Open,
                                  TradingMode mode = TradingMode::Paper) {
  broker::BrokerOrder order;
  order.order_id = std::move(id);
  order.mode = mode;
  order.key = kInfy;
  order.order_type = type;
  order.quantity = quantity;
  order.status = status;
  return order;
}

inline PaperPosition held(InstrumentKey key, std::int64_t quantity, const char* average,
                          const char* realised = "0", Product product = Product::Mis,
                          TradingMode mode = TradingMode::Paper) {
  PaperPosition row;
  row.mode = mode;
  row.key = std::move(key);
  row.product = product;
  row.net_quantity = quantity;
  row.average_price = dec(average);
  row.realised_pnl = dec(realised);
  return row;
}

// A report as a line: "PAPER-7 open", "fill PAPER-7 10 @ 100.05".
inline std::string shown(const PaperReport& report) {
  if (const auto* order = std::get_if<broker::BrokerOrder>(&report)) {
    return order->order_id + " " + std::string(json::enum_text(order->status));
  }
  const auto& fill = std::get<Fill>(report);
  return "fill " + fill.order_id + " " + std::to_string(fill.quantity) + " @ " + fill.price.text();
}

inline std::vector<std::string> shown(const std::vector<PaperReport>& reports) {
  std::vector<std::string> lines;
  for (const auto& report : reports) lines.push_back(shown(report));
  return lines;
}

// An instrument master in memory that counts what it is asked. With `yields` set every answer
// first goes round the executor, as a database read would.
class FakeInstruments : public broker::InstrumentLookup {
 public:
  void add(broker::Instrument instrument) {
    std::lock_guard lock(mutex_);
    auto key = instrument.key;
    known_.insert_or_assign(std::move(key), std::move(instrument));
  }
  int asked(const InstrumentKey& key) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(asked_.begin(), asked_.end(), key));
  }

  Task<broker::LookupResult<std::optional<broker::Instrument>>> by_key(InstrumentKey key) override {
    if (yields) {
      auto executor = co_await boost::asio::this_coro::executor;
      co_await boost::asio::post(executor, boost::asio::use_awaitable);
    }
    std::lock_guard lock(mutex_);
    asked_.push_back(key);
    const auto found = known_.find(key);
    if (found == known_.end()) co_return std::nullopt;
    co_return found->second;
  }
  Task<broker::LookupResult<std::optional<broker::Instrument>>> by_native(std::string) override {
    co_return std::nullopt;
  }

  bool yields = false;

 private:
  mutable std::mutex mutex_;
  std::map<InstrumentKey, broker::Instrument> known_;
  std::vector<InstrumentKey> asked_;
};

// SPAN data that charges a fixed margin per unit of absolute net quantity over all legs of a
// portfolio, and records the portfolios it was asked for; `unpriced` makes it give none.
class FakeSpan : public SpanRiskData {
 public:
  explicit FakeSpan(Decimal per_unit) : per_unit_(per_unit) {}
  std::optional<Decimal> portfolio_margin(const std::vector<SpanLeg>& legs) const override {
    std::lock_guard lock(mutex_);
    asked.push_back(legs);
    if (unpriced) return std::nullopt;
    Decimal margin;
    for (const auto& leg : legs) margin += per_unit_ * Decimal(leg.net_quantity).abs();
    return margin;
  }

  bool unpriced = false;
  mutable std::vector<std::vector<SpanLeg>> asked;

 private:
  mutable std::mutex mutex_;
  Decimal per_unit_;
};

class PaperFixture : public ::testing::Test {
 protected:
  PaperFixture() {
    auto [sender, receiver] = unbounded_channel<PaperReport>();
    broker = std::make_shared<PaperBroker>(cache, std::move(sender), clock);
    boost::asio::co_spawn(io, collect(std::move(receiver)), boost::asio::detached);
  }

  // Runs the task to its end on the test's io_context; it must not wait on anything outside.
  template <class T>
  T run(Task<T> task) {
    auto future = boost::asio::co_spawn(io, std::move(task), boost::asio::use_future);
    io.restart();
    io.poll();
    if (future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      throw std::logic_error("the task is still waiting");
    }
    return future.get();
  }

  broker::BrokerResult<std::string> place(broker::OrderRequest request) {
    return run(broker->place(std::move(request)));
  }
  std::string placed(broker::OrderRequest request) {
    auto id = place(std::move(request));
    EXPECT_TRUE(id.has_value()) << id.error().text();
    return id.value_or("");
  }

  void price(const InstrumentKey& key, const char* ltp) {
    broker::publish_tick(*cache, {key, dec(ltp), PreciseTime(kStart.time_since_epoch())});
  }

  void set_capital(const char* capital) {
    auto account = broker->paper_account();
    account.capital = dec(capital);
    broker->paper_set_capital(account);
  }

  void install_instruments() { broker->paper_set_instrument_source(instruments); }
  // Installs the instrument master with the key's tick size and learns it.
  void tick_size(const InstrumentKey& key, const char* tick) {
    instruments->add(instrument(key, tick));
    install_instruments();
    run(broker->ensure_tick_size(key));
  }

  // The reports sent since the last drain, in order.
  std::vector<PaperReport> drain() {
    io.restart();
    io.poll();
    return std::exchange(sent, {});
  }

  std::vector<broker::BrokerOrder> working() { return run(broker->orders()).value().orders; }
  std::vector<PaperPosition> positions() { return run(broker->positions()).value(); }
  std::optional<PaperPosition> position(const InstrumentKey& key, Product product = Product::Mis) {
    for (auto& held : positions()) {
      if (held.key == key && held.product == product) return held;
    }
    return std::nullopt;
  }
  PaperFunds funds() { return run(broker->paper_account_funds()); }

  boost::asio::io_context io;
  testkit::FakeClock clock{kStart};
  std::shared_ptr<broker::MarketCache> cache = broker::market_cache_new(clock);
  std::shared_ptr<FakeInstruments> instruments = std::make_shared<FakeInstruments>();
  std::shared_ptr<PaperBroker> broker;
  std::vector<PaperReport> sent;

 private:
  Task<void> collect(ChannelReceiver<PaperReport> receiver) {
    while (auto report = co_await receiver.recv()) sent.push_back(std::move(*report));
  }
};

}  // namespace zolt::paper::testing
