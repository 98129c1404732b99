// Reading and writing a stored strategy configuration with ten option legs: the store does it
// for every strategy the engine reloads and every strategy a user saves.
#include <benchmark/benchmark.h>

#include <string>
#include <zolt/strategy/strategy.hpp>

namespace {

namespace strategy = zolt::strategy;

// Ten legs, each with its own exits, a lock trail and an after-lock rule, and every advanced
// record set.
std::string full_legs_config() {
  const std::string leg =
      R"({"when":"long","instrument":"CE","side":"SELL","lots":2,)"
      R"("strike":{"type":"premium_range","min":"100.50","max":"150"},"expiry":"next_monthly",)"
      R"("stopLoss":{"unit":"percent","value":"30"},"target":{"unit":"points","value":"45.25"},)"
      R"("trailing":{"activateAfter":{"unit":"points","value":"5"},)"
      R"("trailBy":{"unit":"percent","value":"60"},"style":"lock"},)"
      R"("afterLock":{"reentry":{"mode":"premium_move","points":"7.5"},"roll":true}})";
  std::string legs;
  for (int i = 0; i < 10; ++i) legs += (i ? "," : "") + leg;
  return R"({"product":"NRML","lots":2,"entryOrder":{"type":"limit","offset_ticks":2},)"
         R"("allowShort":true,"entryWindow":{"start":"09:20:00","end":"15:00:00"},)"
         R"("exitTime":"15:10:00","maxOpenPositions":1,"maxTradesPerDay":5,)"
         R"("maxDailyLoss":"2500.00","stopLoss":{"unit":"points","value":"25.50"},)"
         R"("target":{"unit":"percent","value":"1.5"},"advanced":{"trailing":null,)"
         R"("breakevenAfter":{"unit":"percent","value":"0.75"},"maxReentries":2,"legs":[)" +
         legs +
         R"(],"combinedStop":"5000","combinedTarget":"7500.50","brokerStop":true,)"
         R"("slicing":{"slices":5,"intervalSecs":2,"maxOrderQuantity":1800},)"
         R"("timeLimitMinutes":45,"timedEntry":{"at":"09:20:00","action":"buy",)"
         R"("symbol":"NIFTY","exchange":"NSE","weekdays":[1,2,3,4,5]},)"
         R"("mtmLock":{"lockAt":"3000","lockTo":"1000","trailEvery":"500","trailBy":"250"},)"
         R"("waitTrade":{"pct":"0.5"},"reentry":{"mode":"momentum","pct":"0.25"},)"
         R"("rangeBreakout":{"from":"09:15:00","to":"09:30:00","symbol":"NIFTY",)"
         R"("exchange":null},"alertQuantity":"units","symbol":"NIFTY","allowMultiple":false,)"
         R"("slToEntry":false,"expiryRoll":{"reopenAt":"09:20:00"},"shorterClosing":true,)"
         R"("casExit":{"start":"15:15:00","timeframeMinutes":5,"atr":null,"multiplier":null,)"
         R"("leg":"sell"},"messageRules":[{"text":"LONG","matching":"starts_with",)"
         R"("action":"buy"},{"text":"FLAT","matching":"exact","action":"exit_all"}]}})";
}

void BM_StrategyConfigDecode(benchmark::State& state) {
  const auto text = full_legs_config();
  for (auto _ : state) {
    auto config = strategy::read_strategy_config(text);
    if (!config) state.SkipWithError(config.error().text().c_str());
    benchmark::DoNotOptimize(config);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_StrategyConfigDecode);

void BM_StrategyConfigEncode(benchmark::State& state) {
  const auto config = strategy::read_strategy_config(full_legs_config());
  if (!config) {
    state.SkipWithError(config.error().text().c_str());
    return;
  }
  for (auto _ : state) {
    auto text = strategy::write_strategy_config(*config);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_StrategyConfigEncode);

}  // namespace
