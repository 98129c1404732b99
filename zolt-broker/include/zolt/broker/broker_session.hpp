#pragma once
// One connected broker account: everything the system asks of a broker apart from orders, which
// go through the OrderApi it hands out. Each adapter implements it once; an operation a broker
// does not offer keeps the default here, which answers at once with NotSupported or a neutral
// value and sends nothing.
#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <zolt/broker/basket_margin.hpp>
#include <zolt/broker/broker_error.hpp>
#include <zolt/broker/candle.hpp>
#include <zolt/broker/daily_close.hpp>
#include <zolt/broker/funds.hpp>
#include <zolt/broker/gtt.hpp>
#include <zolt/broker/holding.hpp>
#include <zolt/broker/instrument.hpp>
#include <zolt/broker/order_api.hpp>
#include <zolt/broker/order_request.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::broker {

// Shared by reference counting among the sessions registry, the market-data service, commands
// and running tasks. Any operation may be called from any thread, several at once; a session
// keeps what it changes behind its own locks or atomics. A caller may drop a call before it
// completes, which abandons the request.
class BrokerSession {
 public:
  virtual ~BrokerSession() = default;

  // Fixed for the session's life.
  virtual std::string_view user_id() const = 0;
  // The kind the adapter was built for (a Noren-family session built for zebu answers zebu).
  virtual BrokerKind kind() const = 0;
  virtual std::string_view user_name() const = 0;
  // A new handle to the account's one OrderApi object.
  virtual std::shared_ptr<OrderApi> order_api() const = 0;

  // Starts live prices of the instruments; completes once the adapter has taken the request and
  // reports no failure: prices arrive through the adapter's feed.
  virtual Task<void> subscribe(std::vector<Instrument> instruments) = 0;
  // True when the instruments were taken off the feed. Default: false.
  virtual Task<bool> unsubscribe(std::vector<Instrument> instruments);
  // Ticks the session's feed has published into the market cache. Default: absent.
  virtual std::optional<std::uint64_t> feed_tick_count() const;

  virtual Task<BrokerResult<Funds>> account_funds() = 0;
  // The margin of the orders taken together. Absent (the default) means the broker offers no
  // such figure, which is not an error.
  virtual Task<BrokerResult<std::optional<BasketMargin>>> broker_basket_margin(
      std::vector<OrderRequest> orders);
  // The broker's whole instrument master.
  virtual Task<BrokerResult<std::vector<Instrument>>> instruments() = 0;

  // Candles of one instrument and interval text ("1m" ... "1d") between two instants, oldest
  // first. Default: NotSupported kChartHistoryUnsupported.
  virtual Task<BrokerResult<std::vector<Candle>>> chart_candles(InstrumentKey key,
                                                                std::string interval, UtcTime from,
                                                                UtcTime to);
  // The longest window one candle request of the interval may cover. Default:
  // default_history_span.
  virtual std::chrono::seconds history_span(std::string_view interval) const;
  // One close per trading day between two IST dates. Default: NotSupported
  // kDailyHistoryUnsupported.
  virtual Task<BrokerResult<std::vector<DailyClose>>> daily_history(
      InstrumentKey key, std::chrono::year_month_day from, std::chrono::year_month_day to);
  // Default: NotSupported kHoldingsUnsupported.
  virtual Task<BrokerResult<std::vector<Holding>>> holdings();
  // Open interest at the end of the last trading day before `day` (IST). Default:
  // previous_oi_from_candles over this session's chart_candles.
  virtual Task<BrokerResult<std::optional<std::uint64_t>>> previous_oi(
      InstrumentKey key, std::chrono::year_month_day day);

  // History of expired contracts; callers pass the underlying trimmed. Defaults: NotSupported
  // kExpiredHistoryUnsupported.
  virtual Task<BrokerResult<std::vector<std::chrono::year_month_day>>> expired_expiries(
      std::string exchange, std::string underlying, std::int32_t year,
      std::optional<std::uint32_t> month);
  virtual Task<BrokerResult<std::vector<std::string>>> expired_contracts(
      std::string exchange, std::string underlying, std::chrono::year_month_day expiry);
  virtual Task<BrokerResult<std::vector<Candle>>> expired_candles(std::string exchange,
                                                                  std::string contract,
                                                                  std::string interval,
                                                                  UtcTime from, UtcTime to);

  // List, read, place, modify or delete a GTT; the reply's JSON shape is the GTT module's.
  // Default: NotSupported kGttUnsupported, the request dropped unread.
  virtual Task<BrokerResult<nlohmann::json>> gtt(GttOp op);

  // Tells the session's background tasks to stop (sets its stop flag) and returns at once; a
  // second call changes nothing.
  virtual void shutdown() = 0;
};

}  // namespace zolt::broker
