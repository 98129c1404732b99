#include <zolt/testkit/fake_broker_session.hpp>

namespace zolt::testkit {

using broker::BrokerResult;
using std::chrono::year_month_day;

FakeBrokerSession::FakeBrokerSession(Clock& clock, FakeSessionIdentity identity,
                                     std::shared_ptr<broker::OrderApi> order_api)
    : clock_(clock),
      identity_(std::move(identity)),
      order_api_(order_api ? std::move(order_api) : std::make_shared<FakeOrderApi>(clock)) {}

Task<void> FakeBrokerSession::subscribe(std::vector<broker::Instrument> instruments) {
  subscribe_calls.record(std::move(instruments), clock_.steady_now());
  co_return;
}

Task<bool> FakeBrokerSession::unsubscribe(std::vector<broker::Instrument> instruments) {
  unsubscribe_calls.record(instruments, clock_.steady_now());
  return scripted_answer(unsubscribe_answers, clock_,
                         BrokerSession::unsubscribe(std::move(instruments)));
}

std::optional<std::uint64_t> FakeBrokerSession::feed_tick_count() const {
  std::lock_guard lock(settings_mutex_);
  if (feed_tick_count_) return feed_tick_count_;
  return BrokerSession::feed_tick_count();
}

void FakeBrokerSession::set_feed_tick_count(std::optional<std::uint64_t> count) {
  std::lock_guard lock(settings_mutex_);
  feed_tick_count_ = count;
}

Task<BrokerResult<broker::Funds>> FakeBrokerSession::account_funds() {
  account_funds_calls.record({}, clock_.steady_now());
  return scripted_answer(account_funds_answers, clock_, ready(BrokerResult<broker::Funds>{}));
}

Task<BrokerResult<std::optional<broker::BasketMargin>>> FakeBrokerSession::broker_basket_margin(
    std::vector<broker::OrderRequest> orders) {
  basket_margin_calls.record(orders, clock_.steady_now());
  return scripted_answer(basket_margin_answers, clock_,
                         BrokerSession::broker_basket_margin(std::move(orders)));
}

Task<BrokerResult<std::vector<broker::Instrument>>> FakeBrokerSession::instruments() {
  instruments_calls.record({}, clock_.steady_now());
  return scripted_answer(instruments_answers, clock_,
                         ready(BrokerResult<std::vector<broker::Instrument>>{}));
}

Task<BrokerResult<std::vector<broker::Candle>>> FakeBrokerSession::chart_candles(
    InstrumentKey key, std::string interval, UtcTime from, UtcTime to) {
  chart_candles_calls.record({key, interval, from, to}, clock_.steady_now());
  return scripted_answer(
      chart_candles_answers, clock_,
      BrokerSession::chart_candles(std::move(key), std::move(interval), from, to));
}

std::chrono::seconds FakeBrokerSession::history_span(std::string_view interval) const {
  std::lock_guard lock(settings_mutex_);
  if (history_span_) return *history_span_;
  return BrokerSession::history_span(interval);
}

void FakeBrokerSession::set_history_span(std::optional<std::chrono::seconds> span) {
  std::lock_guard lock(settings_mutex_);
  history_span_ = span;
}

Task<BrokerResult<std::vector<broker::DailyClose>>> FakeBrokerSession::daily_history(
    InstrumentKey key, year_month_day from, year_month_day to) {
  daily_history_calls.record({key, from, to}, clock_.steady_now());
  return scripted_answer(daily_history_answers, clock_,
                         BrokerSession::daily_history(std::move(key), from, to));
}

Task<BrokerResult<std::vector<broker::Holding>>> FakeBrokerSession::holdings() {
  holdings_calls.record({}, clock_.steady_now());
  return scripted_answer(holdings_answers, clock_, BrokerSession::holdings());
}

Task<BrokerResult<std::optional<std::uint64_t>>> FakeBrokerSession::previous_oi(
    InstrumentKey key, year_month_day day) {
  previous_oi_calls.record({key, day}, clock_.steady_now());
  return scripted_answer(previous_oi_answers, clock_,
                         BrokerSession::previous_oi(std::move(key), day));
}

Task<BrokerResult<std::vector<year_month_day>>> FakeBrokerSession::expired_expiries(
    std::string exchange, std::string underlying, std::int32_t year,
    std::optional<std::uint32_t> month) {
  expired_expiries_calls.record({exchange, underlying, year, month}, clock_.steady_now());
  return scripted_answer(
      expired_expiries_answers, clock_,
      BrokerSession::expired_expiries(std::move(exchange), std::move(underlying), year, month));
}

Task<BrokerResult<std::vector<std::string>>> FakeBrokerSession::expired_contracts(
    std::string exchange, std::string underlying, year_month_day expiry) {
  expired_contracts_calls.record({exchange, underlying, expiry}, clock_.steady_now());
  return scripted_answer(
      expired_contracts_answers, clock_,
      BrokerSession::expired_contracts(std::move(exchange), std::move(underlying), expiry));
}

Task<BrokerResult<std::vector<broker::Candle>>> FakeBrokerSession::expired_candles(
    std::string exchange, std::string contract, std::string interval, UtcTime from, UtcTime to) {
  expired_candles_calls.record({exchange, contract, interval, from, to}, clock_.steady_now());
  return scripted_answer(expired_candles_answers, clock_,
                         BrokerSession::expired_candles(std::move(exchange), std::move(contract),
                                                        std::move(interval), from, to));
}

Task<BrokerResult<nlohmann::json>> FakeBrokerSession::gtt(broker::GttOp op) {
  gtt_calls.record(op, clock_.steady_now());
  return scripted_answer(gtt_answers, clock_, BrokerSession::gtt(std::move(op)));
}

void FakeBrokerSession::shutdown() { shutdowns_.fetch_add(1); }

}  // namespace zolt::testkit
