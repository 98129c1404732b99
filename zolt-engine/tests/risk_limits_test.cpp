#include <gtest/gtest.h>

#include <optional>
#include <vector>
#include <zolt/broker/market_cache.hpp>
#include <zolt/engine/risk_limits.hpp>
#include <zolt/testkit/fake_clock.hpp>

#include "day_roll_test_support.hpp"

namespace zolt::engine {
namespace {

using testing::ist;

Decimal dec(const char* text) { return *Decimal::parse(text); }

const InstrumentKey kKey{Exchange::NFO, "NIFTY26MARFUT"};
const UtcTime kDayStart = ist_midnight(std::chrono::year{2026} / 3 / 3);

store::Position carried_long() {
  store::Position row =
      store::position_new("S", kKey, TradingMode::Paper, Product::Nrml, ist(2026, 3, 3, 10, 0));
  row.opened_at = ist(2026, 3, 2, 10, 0);
  row.position.net_quantity = 15;
  row.position.average_price = dec("104");
  row.position.realised_pnl = dec("0");
  return row;
}

store::RiskFill fill(std::string strategy, Side side, std::uint32_t quantity, const char* price) {
  return {std::move(strategy), kKey, Product::Nrml, side, quantity, dec(price)};
}

class DayPnl : public ::testing::Test {
 protected:
  void quote(const char* close, UtcTime at) {
    broker::Quote quote;
    quote.close = dec(close);
    quote.at = PreciseTime(at.time_since_epoch());
    broker::quote_cache_put(*cache, kKey, quote);
  }

  testkit::FakeClock clock{ist(2026, 3, 3, 10, 0)};
  std::shared_ptr<broker::MarketCache> cache = broker::market_cache_new(clock);
};

TEST_F(DayPnl, ACarriedPositionCountsFromTodaysPreviousCloseAndTodaysFillsFromTheirPrices) {
  // Bought 10 yesterday at 100, 5 more today at 112; previous close 110, latest 115.
  quote("110", ist(2026, 3, 3, 9, 0));
  broker::ltp_cache_put(*cache, kKey, dec("115"), PreciseTime{});
  const std::vector<store::RiskFill> fills{
      fill("S", Side::Buy, 5, "112"),
      fill("OTHER", Side::Buy, 50, "1"),  // another strategy's fill of the same contract
  };
  EXPECT_EQ(position_day_pnl(*cache, carried_long(), fills, kDayStart), Decimal(65));
}

TEST_F(DayPnl, WithoutATodaysQuoteOrACarriedPartItIsTheWholeProfit) {
  broker::ltp_cache_put(*cache, kKey, dec("115"), PreciseTime{});
  store::Position row = carried_long();
  row.position.realised_pnl = dec("-5");
  const Decimal whole = dec("-5") + Decimal(15) * (dec("115") - dec("104"));

  EXPECT_EQ(position_day_pnl(*cache, row, {}, kDayStart), whole) << "no quote";
  quote("110", ist(2026, 3, 2, 15, 30));
  EXPECT_EQ(position_day_pnl(*cache, row, {}, kDayStart), whole) << "yesterday's quote";
  quote("0", ist(2026, 3, 3, 9, 0));
  EXPECT_EQ(position_day_pnl(*cache, row, {}, kDayStart), whole) << "no close";
  quote("110", ist(2026, 3, 3, 9, 0));
  const std::vector<store::RiskFill> all_today{fill("S", Side::Buy, 15, "104")};
  EXPECT_EQ(position_day_pnl(*cache, row, all_today, kDayStart), whole) << "nothing carried";
  row.opened_at = ist(2026, 3, 3, 9, 20);
  EXPECT_EQ(position_day_pnl(*cache, row, {}, kDayStart), whole) << "opened today";
}

TEST_F(DayPnl, WithoutALatestPriceTheUnrealisedPartIsZero) {
  store::Position row = carried_long();
  row.opened_at.reset();
  row.position.realised_pnl = dec("12.50");
  EXPECT_EQ(position_latest_price(*cache, row), dec("104"));
  EXPECT_EQ(position_day_pnl(*cache, row, {}, kDayStart), dec("12.50"));
}

TEST(MtmLockedFloor, TrailsInWholeStepsAboveTheLockOnly) {
  const strategy::MtmLock lock{Decimal(1000), Decimal(500), Decimal(200), Decimal(100)};
  EXPECT_EQ(mtm_locked_floor(lock, Decimal(999)), std::nullopt);
  EXPECT_EQ(mtm_locked_floor(lock, Decimal(1000)), Decimal(500));
  EXPECT_EQ(mtm_locked_floor(lock, Decimal(1450)), Decimal(700));
  EXPECT_EQ(
      mtm_locked_floor({Decimal(1000), Decimal(500), Decimal(0), Decimal(100)}, Decimal(5000)),
      Decimal(500));
  EXPECT_EQ(
      mtm_locked_floor({Decimal(1000), Decimal(500), Decimal(200), std::nullopt}, Decimal(5000)),
      Decimal(500));
}

TEST(BasketExitReason, TheFirstRuleThatHoldsDecidesAndBoundsCount) {
  strategy::AdvancedSettings settings;
  settings.combined_stop = Decimal(1000);
  settings.combined_target = Decimal(2000);
  struct Case {
    Decimal combined;
    std::optional<Decimal> floor;
    std::optional<BasketExitReason> want;
  };
  const std::vector<Case> cases{
      {Decimal(-1000), std::nullopt, BasketExitReason::StopLoss},
      {Decimal(-999), std::nullopt, std::nullopt},
      {Decimal(2000), std::nullopt, BasketExitReason::Target},
      {Decimal(700), Decimal(700), BasketExitReason::Target},
      {Decimal(701), Decimal(700), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(basket_exit_reason(settings, c.combined, c.floor), c.want) << c.combined;
  }
  settings.combined_target = Decimal(-5000);  // odd settings: both reached, the stop wins
  EXPECT_EQ(basket_exit_reason(settings, Decimal(-1000), std::nullopt), BasketExitReason::StopLoss);
  EXPECT_FALSE(has_basket_limits(strategy::AdvancedSettings{}));
  EXPECT_TRUE(has_basket_limits(settings));
}

TEST(DayLimits, ActWhenReachedWithTheAmountsAtTheirScale) {
  EXPECT_EQ(strategy_loss_reached(dec("-1500.50"), dec("1500.50")),
            "daily loss ₹1500.50 reached limit ₹1500.50");
  EXPECT_EQ(strategy_loss_reached(dec("-1500.49"), dec("1500.50")), std::nullopt);
  EXPECT_EQ(strategy_loss_reached(dec("-9999"), std::nullopt), std::nullopt);
  EXPECT_EQ(account_loss_reached(Decimal(0), Decimal(0)), "account daily loss ₹0 reached limit ₹0");
  EXPECT_EQ(account_loss_reached(Decimal(1), Decimal(0)), std::nullopt);
  EXPECT_EQ(profit_target_reached(dec("5000.00"), Decimal(5000)),
            "daily profit target ₹5000 reached (₹5000.00) — profits locked");
  EXPECT_EQ(profit_target_reached(dec("4999.99"), Decimal(5000)), std::nullopt);
}

}  // namespace
}  // namespace zolt::engine
