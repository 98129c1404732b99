#pragma once
// A BrokerSession whose answers a test scripts per operation and whose calls it records. An
// operation the interface gives a default keeps that default until the test scripts it, so the
// defaults (and the previous-day open-interest walk over scripted candles) run as in an adapter
// that lacks the operation.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>
#include <zolt/broker/broker_session.hpp>
#include <zolt/core/clock.hpp>
#include <zolt/testkit/fake_order_api.hpp>
#include <zolt/testkit/fake_script.hpp>

namespace zolt::testkit {

struct FakeSessionIdentity {
  std::string user_id = "AB1234";
  BrokerKind kind = BrokerKind::Kite;
  std::string user_name = "Test Trader";
};

// Unscripted answers of the operations without a default: funds are zero, the instrument master
// is empty, subscribe completes. order_api() hands out handles to one FakeOrderApi (or the one
// given). Delays run on the clock given at construction, which must outlive the fake.
class FakeBrokerSession : public broker::BrokerSession {
 public:
  explicit FakeBrokerSession(Clock& clock = system_clock(), FakeSessionIdentity identity = {},
                             std::shared_ptr<broker::OrderApi> order_api = nullptr);

  std::string_view user_id() const override { return identity_.user_id; }
  BrokerKind kind() const override { return identity_.kind; }
  std::string_view user_name() const override { return identity_.user_name; }
  std::shared_ptr<broker::OrderApi> order_api() const override { return order_api_; }

  Task<void> subscribe(std::vector<broker::Instrument> instruments) override;
  Task<bool> unsubscribe(std::vector<broker::Instrument> instruments) override;
  std::optional<std::uint64_t> feed_tick_count() const override;
  Task<broker::BrokerResult<broker::Funds>> account_funds() override;
  Task<broker::BrokerResult<std::optional<broker::BasketMargin>>> broker_basket_margin(
      std::vector<broker::OrderRequest> orders) override;
  Task<broker::BrokerResult<std::vector<broker::Instrument>>> instruments() override;
  Task<broker::BrokerResult<std::vector<broker::Candle>>> chart_candles(InstrumentKey key,
                                                                        std::string interval,
                                                                        UtcTime from,
                                                                        UtcTime to) override;
  std::chrono::seconds history_span(std::string_view interval) const override;
  Task<broker::BrokerResult<std::vector<broker::DailyClose>>> daily_history(
      InstrumentKey key, std::chrono::year_month_day from, std::chrono::year_month_day to) override;
  Task<broker::BrokerResult<std::vector<broker::Holding>>> holdings() override;
  Task<broker::BrokerResult<std::optional<std::uint64_t>>> previous_oi(
      InstrumentKey key, std::chrono::year_month_day day) override;
  Task<broker::BrokerResult<std::vector<std::chrono::year_month_day>>> expired_expiries(
      std::string exchange, std::string underlying, std::int32_t year,
      std::optional<std::uint32_t> month) override;
  Task<broker::BrokerResult<std::vector<std::string>>> expired_contracts(
      std::string exchange, std::string underlying, std::chrono::year_month_day expiry) override;
  Task<broker::BrokerResult<std::vector<broker::Candle>>> expired_candles(std::string exchange,
                                                                          std::string contract,
                                                                          std::string interval,
                                                                          UtcTime from,
                                                                          UtcTime to) override;
  Task<broker::BrokerResult<nlohmann::json>> gtt(broker::GttOp op) override;
  void shutdown() override;

  // Set: feed_tick_count answers it; unset: the default (absent).
  void set_feed_tick_count(std::optional<std::uint64_t> count);
  // Set: history_span answers it for every interval; unset: the default table.
  void set_history_span(std::optional<std::chrono::seconds> span);
  bool is_shut_down() const { return shutdowns_.load() > 0; }
  unsigned shutdown_count() const { return shutdowns_.load(); }

  FakeScript<bool> unsubscribe_answers;
  FakeScript<broker::BrokerResult<broker::Funds>> account_funds_answers;
  FakeScript<broker::BrokerResult<std::optional<broker::BasketMargin>>> basket_margin_answers;
  FakeScript<broker::BrokerResult<std::vector<broker::Instrument>>> instruments_answers;
  FakeScript<broker::BrokerResult<std::vector<broker::Candle>>> chart_candles_answers;
  FakeScript<broker::BrokerResult<std::vector<broker::DailyClose>>> daily_history_answers;
  FakeScript<broker::BrokerResult<std::vector<broker::Holding>>> holdings_answers;
  FakeScript<broker::BrokerResult<std::optional<std::uint64_t>>> previous_oi_answers;
  FakeScript<broker::BrokerResult<std::vector<std::chrono::year_month_day>>>
      expired_expiries_answers;
  FakeScript<broker::BrokerResult<std::vector<std::string>>> expired_contracts_answers;
  FakeScript<broker::BrokerResult<std::vector<broker::Candle>>> expired_candles_answers;
  FakeScript<broker::BrokerResult<nlohmann::json>> gtt_answers;

  struct CandleRequest {
    InstrumentKey key;
    std::string interval;
    UtcTime from;
    UtcTime to;
  };
  struct ExpiredCandleRequest {
    std::string exchange;
    std::string contract;
    std::string interval;
    UtcTime from;
    UtcTime to;
  };

  FakeCalls<std::vector<broker::Instrument>> subscribe_calls;
  FakeCalls<std::vector<broker::Instrument>> unsubscribe_calls;
  FakeCalls<std::monostate> account_funds_calls;
  FakeCalls<std::vector<broker::OrderRequest>> basket_margin_calls;
  FakeCalls<std::monostate> instruments_calls;
  FakeCalls<CandleRequest> chart_candles_calls;
  FakeCalls<std::tuple<InstrumentKey, std::chrono::year_month_day, std::chrono::year_month_day>>
      daily_history_calls;
  FakeCalls<std::monostate> holdings_calls;
  FakeCalls<std::tuple<InstrumentKey, std::chrono::year_month_day>> previous_oi_calls;
  FakeCalls<std::tuple<std::string, std::string, std::int32_t, std::optional<std::uint32_t>>>
      expired_expiries_calls;
  FakeCalls<std::tuple<std::string, std::string, std::chrono::year_month_day>>
      expired_contracts_calls;
  FakeCalls<ExpiredCandleRequest> expired_candles_calls;
  FakeCalls<broker::GttOp> gtt_calls;

 private:
  Clock& clock_;
  FakeSessionIdentity identity_;
  std::shared_ptr<broker::OrderApi> order_api_;
  mutable std::mutex settings_mutex_;
  std::optional<std::uint64_t> feed_tick_count_;
  std::optional<std::chrono::seconds> history_span_;
  std::atomic<unsigned> shutdowns_{0};
};

}  // namespace zolt::testkit
