#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <optional>
#include <zolt/engine/engine_positions.hpp>
#include <zolt/engine/position_claims.hpp>
#include <zolt/store/positions.hpp>

#include "engine_test_support.hpp"

namespace zolt::engine {
namespace {

using testing::EngineTest;

const PositionKey kKey{TradingMode::Paper, "S1", Exchange::NFO, "NIFTY26MARFUT", Product::Nrml};

class ExitClaims : public EngineTest {};

TEST_F(ExitClaims, TwoExitsAtOnceClaimOnlyOnce) {
  on_engine([](Trader& engine) {
    auto first = position_claim_acquire(engine, kKey);
    ASSERT_TRUE(first.has_value());
    auto second = position_claim_acquire(engine, kKey);
    ASSERT_FALSE(second.has_value());
    EXPECT_EQ(second.error(), ClaimRefusal::HeldByAnotherExit);
    // Another position is not affected.
    PositionKey other = kKey;
    other.product = Product::Mis;
    EXPECT_TRUE(position_claim_acquire(engine, other).has_value());
  });
}

TEST_F(ExitClaims, AnExitWithin30SecondsOfTheLastStartIsRefused) {
  on_engine([](Trader& engine) {
    auto first = position_claim_acquire(engine, kKey);
    ASSERT_TRUE(first.has_value());
  });  // the first exit's claim is dropped; its stamp stays
  EXPECT_TRUE(on_engine([](Trader& engine) { return engine.claims.empty(); }));
  clock->advance(std::chrono::seconds{10});
  auto refusal = on_engine([](Trader& engine) {
    auto claim = position_claim_acquire(engine, kKey);
    return claim ? std::nullopt : std::optional(claim.error());
  });
  EXPECT_EQ(refusal, ClaimRefusal::StartedRecently);
  clock->advance(std::chrono::seconds{20});
  EXPECT_TRUE(
      on_engine([](Trader& engine) { return position_claim_acquire(engine, kKey).has_value(); }));
}

TEST_F(ExitClaims, AStampInTheFutureCountsAsRecent) {
  auto refusal = on_engine([](Trader& engine) {
    engine.exit_started[kKey] = engine.clock.steady_now() + std::chrono::seconds{5};
    auto claim = position_claim_acquire(engine, kKey);
    return claim ? std::nullopt : std::optional(claim.error());
  });
  EXPECT_EQ(refusal, ClaimRefusal::StartedRecently);
}

TEST_F(ExitClaims, AnOldGuardLeavesANewerClaimInPlace) {
  on_engine([](Trader& engine) {
    auto old_claim = position_claim_try(engine, kKey);
    ASSERT_TRUE(old_claim.has_value());
    engine.claims[kKey] = 999;  // a later claim replaced it
    old_claim.reset();
    EXPECT_EQ(engine.claims.at(kKey), 999u);
    engine.claims.erase(kKey);
    auto claim = position_claim_try(engine, kKey);
    EXPECT_FALSE(engine.exit_started.contains(kKey));  // the waiting claim writes no stamp
  });
}

TEST_F(ExitClaims, AWaitingClaimPollsUntilTheExitEndsOrItsDeadline) {
  auto held = on_engine([](Trader& engine) { return position_claim_acquire(engine, kKey); });
  ASSERT_TRUE(held.has_value());

  std::optional<std::optional<PositionClaim>> got;
  auto wait = [](TraderPtr engine, SteadyTime deadline,
                 std::optional<std::optional<PositionClaim>>* out) -> Task<void> {
    auto claim = co_await position_claim_wait(engine, kKey, deadline);
    out->emplace(std::move(claim));
  };
  boost::asio::co_spawn(io, wait(trader, clock->steady_now() + std::chrono::seconds{30}, &got),
                        boost::asio::detached);
  clock->advance_and_run(io, Milliseconds{100});
  EXPECT_FALSE(got.has_value());
  held = std::unexpected(ClaimRefusal::HeldByAnotherExit);  // the exit drops its claim
  clock->advance_and_run(io, Milliseconds{20});
  run_until([&] { return got.has_value(); });
  ASSERT_TRUE(got && *got);
  EXPECT_EQ((*got)->key(), kKey);

  // Held for good: gives up once the deadline has passed.
  std::optional<std::optional<PositionClaim>> given_up;
  boost::asio::co_spawn(io, wait(trader, clock->steady_now() + std::chrono::seconds{1}, &given_up),
                        boost::asio::detached);
  clock->advance_and_run(io, Milliseconds{1020});
  run_until([&] { return given_up.has_value(); });
  EXPECT_FALSE(*given_up);
}

TEST_F(ExitClaims, ExitQuantitiesSettleAndDropToNothing) {
  on_engine([](Trader& engine) {
    {
      auto exit = exit_claim_register(engine, kKey, 75);
      exit_claim_settle(exit, 50);
      EXPECT_EQ(engine.exits_in_flight.at(kKey), 25u);
    }
    EXPECT_FALSE(engine.exits_in_flight.contains(kKey));

    auto first = exit_claim_register(engine, kKey, 50);
    {
      auto second = exit_claim_register(engine, kKey, 50);
      exit_claim_settle(second, 80);  // only what it holds
      EXPECT_EQ(second.quantity(), 0u);
      EXPECT_EQ(engine.exits_in_flight.at(kKey), 50u);
    }
    EXPECT_EQ(engine.exits_in_flight.at(kKey), 50u);
  });
}

class EnginePositions : public EngineTest {
 protected:
  void save(std::string strategy, TradingMode mode, std::int64_t quantity) {
    auto row = store::position_new(std::move(strategy), kKey.instrument(), mode, Product::Nrml,
                                   clock->now());
    row.position.net_quantity = quantity;
    auto saved = run(store::upsert_position(*db, row));
    ASSERT_TRUE(saved.has_value()) << saved.error().text();
  }
};

TEST_F(EnginePositions, ReloadKeepsOnlyOpenPositionsOfBothModes) {
  save("S1", TradingMode::Paper, 0);
  save("S1", TradingMode::Live, -25);
  auto reloaded = run(reload_engine_positions(trader));
  ASSERT_TRUE(reloaded.has_value()) << reloaded.error();
  auto positions = on_engine([](Trader& engine) { return engine_positions_snapshot(engine); });
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_EQ(positions[0].position.mode, TradingMode::Live);
  EXPECT_EQ(positions[0].position.net_quantity, -25);
}

TEST_F(EnginePositions, AStoreFailureKeepsTheList) {
  save("S1", TradingMode::Live, 10);
  ASSERT_TRUE(run(reload_engine_positions(trader)).has_value());
  exec("DROP TABLE position");
  auto reloaded = run(reload_engine_positions(trader));
  ASSERT_FALSE(reloaded.has_value());
  EXPECT_TRUE(reloaded.error().starts_with("internal error: ")) << reloaded.error();
  EXPECT_EQ(on_engine([](Trader& engine) { return engine.positions.size(); }), 1u);
}

TEST_F(EnginePositions, AccountOfAPositionFallsBackToTheStrategyThenTheLiveAccount) {
  auto account = run(position_account(trader, "S1", kKey.instrument()));
  EXPECT_EQ(account, std::nullopt);

  auto api = std::make_shared<testkit::FakeOrderApi>(*clock);
  on_engine([&](Trader& engine) { register_live_broker(engine, "ACC1", api); });
  EXPECT_EQ(run(position_account(trader, "S1", kKey.instrument())), "ACC1");

  on_engine([](Trader& engine) {
    strategy::Strategy strategy;
    strategy.id = "S1";
    strategy.broker_account_id = "ACC9";
    engine.strategies.emplace("S1", strategy);
  });
  EXPECT_EQ(run(position_account(trader, "S1", kKey.instrument())), "ACC9");
}

TEST_F(EnginePositions, AccountOfAPositionIsThatOfItsNewestPlacedLiveEntry) {
  const std::string columns =
      "INSERT INTO order_intent (id, strategy_id, mode, exchange, tradingsymbol, side, quantity, "
      "order_type, product, purpose, status, created_at, updated_at, account_id) VALUES ";
  exec(columns +
       "('Q1', 'S1', 'live', 'NFO', 'NIFTY26MARFUT', 'BUY', 1, 'MARKET', 'NRML', 'entry', "
       "'placed', 1, 1, 'ACC1'),"
       "('Q2', 'S1', 'live', 'NFO', 'NIFTY26MARFUT', 'BUY', 1, 'MARKET', 'NRML', 'manual', "
       "'placed', 2, 2, 'ACC2'),"
       "('Q3', 'S1', 'live', 'NFO', 'NIFTY26MARFUT', 'BUY', 1, 'MARKET', 'NRML', 'exit', "
       "'placed', 3, 3, 'ACC3'),"
       "('Q4', 'S1', 'live', 'NFO', 'NIFTY26MARFUT', 'BUY', 1, 'MARKET', 'NRML', 'entry', "
       "'failed', 4, 4, 'ACC4'),"
       "('Q5', NULL, 'live', 'NFO', 'NIFTY26MARFUT', 'BUY', 1, 'MARKET', 'NRML', 'entry', "
       "'placed', 5, 5, 'ACC5')");
  EXPECT_EQ(run(position_account(trader, "S1", kKey.instrument())), "ACC2");
  EXPECT_EQ(run(position_account(trader, "", kKey.instrument())), "ACC5");
}

}  // namespace
}  // namespace zolt::engine
