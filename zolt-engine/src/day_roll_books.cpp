#include <map>
#include <tuple>
#include <utility>
#include <zolt/core/ist.hpp>
#include <zolt/engine/day_roll_books.hpp>
#include <zolt/store/positions.hpp>
#include <zolt/store/risk_days.hpp>
#include <zolt/store/settings.hpp>

namespace zolt::engine {

std::vector<DayPerformance> earlier_day_performance(const std::vector<store::Position>& positions,
                                                    UtcTime cutoff) {
  std::map<std::tuple<IstDate, TradingMode, std::string>, Decimal> sums;
  for (const store::Position& position : positions) {
    if (position.updated_at >= cutoff || position.strategy_id.empty()) continue;
    sums[{ist_date(position.updated_at), position.position.mode, position.strategy_id}] +=
        position.position.realised_pnl;
  }
  std::vector<DayPerformance> days;
  days.reserve(sums.size());
  for (auto& [group, realised] : sums) {
    auto& [day, mode, strategy_id] = group;
    days.push_back(DayPerformance{day, mode, strategy_id, realised});
  }
  return days;
}

std::string perf_setting_key(const DayPerformance& performance) {
  return "perf:" + format_date(performance.day) + ":" +
         std::string(trading_mode_text(performance.mode)) + ":" + performance.strategy_id;
}

nlohmann::ordered_json perf_setting_value(const DayPerformance& performance, std::int64_t trades) {
  nlohmann::ordered_json value = nlohmann::ordered_json::object();
  value["realised"] = performance.realised.text();
  value["trades"] = trades;
  return value;
}

Task<store::StoreResult<void>> record_earlier_day_performance(store::Store store, UtcTime cutoff) {
  auto positions = co_await store::load_positions(store, std::nullopt);
  if (!positions) co_return std::unexpected(std::move(positions.error()));
  for (const DayPerformance& performance : earlier_day_performance(*positions, cutoff)) {
    auto trades = co_await store::get_risk_day_trades(store, performance.day,
                                                      performance.strategy_id, performance.mode);
    if (!trades) co_return std::unexpected(std::move(trades.error()));
    auto written = co_await store::put_setting(store, perf_setting_key(performance),
                                               perf_setting_value(performance, *trades));
    if (!written) co_return std::unexpected(std::move(written.error()));
  }
  co_return store::StoreResult<void>();
}

}  // namespace zolt::engine
