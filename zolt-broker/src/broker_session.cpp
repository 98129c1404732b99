#include <zolt/broker/broker_session.hpp>
#include <zolt/broker/history_span.hpp>
#include <zolt/broker/previous_oi.hpp>

namespace zolt::broker {

namespace {

template <class T>
BrokerResult<T> not_supported(std::string_view what) {
  return std::unexpected(BrokerError::not_supported(std::string(what)));
}

}  // namespace

Task<bool> BrokerSession::unsubscribe(std::vector<Instrument>) { co_return false; }

std::optional<std::uint64_t> BrokerSession::feed_tick_count() const { return std::nullopt; }

Task<BrokerResult<std::optional<BasketMargin>>> BrokerSession::broker_basket_margin(
    std::vector<OrderRequest>) {
  co_return std::optional<BasketMargin>{};
}

Task<BrokerResult<std::vector<Candle>>> BrokerSession::chart_candles(InstrumentKey, std::string,
                                                                     UtcTime, UtcTime) {
  co_return not_supported<std::vector<Candle>>(kChartHistoryUnsupported);
}

std::chrono::seconds BrokerSession::history_span(std::string_view interval) const {
  return default_history_span(interval);
}

Task<BrokerResult<std::vector<DailyClose>>> BrokerSession::daily_history(
    InstrumentKey, std::chrono::year_month_day, std::chrono::year_month_day) {
  co_return not_supported<std::vector<DailyClose>>(kDailyHistoryUnsupported);
}

Task<BrokerResult<std::vector<Holding>>> BrokerSession::holdings() {
  co_return not_supported<std::vector<Holding>>(kHoldingsUnsupported);
}

Task<BrokerResult<std::optional<std::uint64_t>>> BrokerSession::previous_oi(
    InstrumentKey key, std::chrono::year_month_day day) {
  auto walk = previous_oi_from_candles(*this, std::move(key), day);
  co_return co_await std::move(walk);
}

Task<BrokerResult<std::vector<std::chrono::year_month_day>>> BrokerSession::expired_expiries(
    std::string, std::string, std::int32_t, std::optional<std::uint32_t>) {
  co_return not_supported<std::vector<std::chrono::year_month_day>>(kExpiredHistoryUnsupported);
}

Task<BrokerResult<std::vector<std::string>>> BrokerSession::expired_contracts(
    std::string, std::string, std::chrono::year_month_day) {
  co_return not_supported<std::vector<std::string>>(kExpiredHistoryUnsupported);
}

Task<BrokerResult<std::vector<Candle>>> BrokerSession::expired_candles(std::string, std::string,
                                                                       std::string, UtcTime,
                                                                       UtcTime) {
  co_return not_supported<std::vector<Candle>>(kExpiredHistoryUnsupported);
}

Task<BrokerResult<nlohmann::json>> BrokerSession::gtt(GttOp) {
  co_return not_supported<nlohmann::json>(kGttUnsupported);
}

}  // namespace zolt::broker
