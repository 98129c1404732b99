#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>
#include <zolt/store/position_fill.hpp>
#include <zolt/store/positions.hpp>

#include "rows_fixture.hpp"

namespace zolt::store {
namespace {

const InstrumentKey kFuture{Exchange::NFO, "NIFTY25JANFUT"};
const InstrumentKey kOption{Exchange::NFO, "NIFTY25JAN24500CE"};

Decimal dec(std::string_view text) { return *Decimal::parse(text); }

class PositionsIntegration : public testing::StoreIntegrationBase {
 protected:
  Position held(std::string strategy, InstrumentKey key, TradingMode mode, std::int64_t net,
                std::int64_t updated_ms) {
    auto position = position_new(std::move(strategy), std::move(key), mode, Product::Nrml,
                                 UtcTime(Milliseconds(updated_ms)));
    position.position.net_quantity = net;
    position.position.average_price = dec("100.50");
    return position;
  }
  void upsert(const Position& position) {
    const auto written = call(upsert_position(*store, position));
    ASSERT_TRUE(written.has_value()) << written.error().text();
  }
  Position stored(const std::string& strategy = "s1", const InstrumentKey& key = kOption) {
    auto found = call(get_position(*store, TradingMode::Paper, strategy, key, Product::Nrml));
    EXPECT_TRUE(found.has_value() && found->has_value());
    return found && *found ? **found : Position{};
  }
  std::vector<std::string> listed(std::optional<TradingMode> mode, bool open_only) {
    auto positions =
        open_only ? call(load_open_positions(*store, mode)) : call(load_positions(*store, mode));
    EXPECT_TRUE(positions.has_value());
    std::vector<std::string> keys;
    for (const auto& p : positions.value_or(std::vector<Position>{})) {
      keys.push_back(p.strategy_id + "/" + std::string(trading_mode_text(p.position.mode)));
    }
    return keys;
  }
};

TEST_F(PositionsIntegration, StoresAFilledPositionAndReadsItBack) {
  auto position = position_new("s1", kOption, TradingMode::Paper, Product::Nrml, testing::kTestNow);
  ASSERT_TRUE(position_row_apply_fill(position, Side::Buy, 75, dec("101.50"), testing::kTestNow)
                  .has_value());
  position.stop_price = dec("90");
  position.best_price = dec("101.50");
  position.leg = 4294967295u;
  upsert(position);
  EXPECT_EQ(stored(), position);
  EXPECT_EQ(call(get_position(*store, TradingMode::Paper, "", kOption, Product::Nrml)),
            std::nullopt)
      << "the empty strategy id is a key of its own";
}

TEST_F(PositionsIntegration, UpsertKeepsTheLegAndBrokerStopByItsRules) {
  auto position = held("s1", kOption, TradingMode::Paper, 75, 1);
  position.leg = 2;
  position.broker_stop_id = "SL-1";
  position.stop_price = dec("80");
  upsert(position);
  EXPECT_EQ(stored().broker_stop_id, "SL-1") << "a new row takes the broker stop id";

  struct Step {
    const char* name;
    std::int64_t net;
    std::optional<std::uint32_t> leg;
    std::optional<std::string> broker_stop_id;
    std::optional<std::uint32_t> stored_leg;
  };
  const Step steps[] = {
      {"no leg keeps the stored one", 50, std::nullopt, "SL-2", 2},
      {"a new leg replaces it", 50, 3, std::nullopt, 3},
      {"flat clears it", 0, 1, "SL-3", std::nullopt},
      {"no leg after flat stays none", 25, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& step : steps) {
    auto next = held("s1", kOption, TradingMode::Paper, step.net, 2);
    next.leg = step.leg;
    next.broker_stop_id = step.broker_stop_id;
    upsert(next);
    const auto now = stored();
    EXPECT_EQ(now.leg, step.stored_leg) << step.name;
    EXPECT_EQ(now.broker_stop_id, "SL-1") << step.name << ": only set_position_broker_stop";
    EXPECT_EQ(now.stop_price, std::nullopt) << step.name << ": an absent stop clears it";
    EXPECT_EQ(now.position.net_quantity, step.net) << step.name;
  }
  ASSERT_TRUE(call(set_position_broker_stop(*store, TradingMode::Paper, "s1", kOption,
                                            Product::Nrml, "SL-9"))
                  .has_value());
  EXPECT_EQ(stored().broker_stop_id, "SL-9");
  ASSERT_TRUE(call(set_position_broker_stop(*store, TradingMode::Paper, "s1", kOption,
                                            Product::Nrml, std::nullopt))
                  .has_value());
  EXPECT_EQ(stored().broker_stop_id, std::nullopt);
  EXPECT_TRUE(call(set_position_broker_stop(*store, TradingMode::Live, "s1", kOption, Product::Nrml,
                                            "SL-1"))
                  .has_value())
      << "no row is no error";
}

TEST_F(PositionsIntegration, ListsNewestUpdateFirstAndOpenOnesApart) {
  upsert(held("a", kFuture, TradingMode::Paper, 10, 100));
  upsert(held("b", kFuture, TradingMode::Live, 0, 300));
  upsert(held("c", kFuture, TradingMode::Paper, -5, 200));
  upsert(held("d", kFuture, TradingMode::Live, 3, 50));
  struct Case {
    std::optional<TradingMode> mode;
    bool open_only;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {std::nullopt, false, {"b/live", "c/paper", "a/paper", "d/live"}},
      {TradingMode::Live, false, {"b/live", "d/live"}},
      {std::nullopt, true, {"c/paper", "a/paper", "d/live"}},
      {TradingMode::Paper, true, {"c/paper", "a/paper"}},
  };
  for (const auto& c : cases) EXPECT_EQ(listed(c.mode, c.open_only), c.keys);
}

TEST_F(PositionsIntegration, DecodesStoredColumnsByTheirRules) {
  upsert(held("s1", kOption, TradingMode::Paper, 75, 1));
  struct Case {
    const char* set;
    std::optional<std::uint32_t> leg;
    const char* realised;
  };
  const Case cases[] = {
      {"leg = -1", std::nullopt, "0"},
      {"leg = 4294967296", std::nullopt, "0"},
      {"leg = 4294967295", 4294967295u, "0"},
      {"realised_pnl = '1e3'", std::nullopt, "1000"},
  };
  for (const auto& c : cases) {
    exec(std::string("UPDATE position SET leg = NULL, realised_pnl = '0'"));
    exec(std::string("UPDATE position SET ") + c.set);
    const auto now = stored();
    EXPECT_EQ(now.leg, c.leg) << c.set;
    EXPECT_EQ(now.position.realised_pnl.text(), c.realised) << c.set;
  }
  exec("UPDATE position SET closed_at = 9223372036854775807");
  EXPECT_EQ(stored().closed_at, UtcTime{}) << "an out-of-range time reads as the epoch";

  struct Bad {
    const char* set;
    const char* error;
  };
  const Bad bad[] = {
      {"product = 'BO'",
       "stored data is invalid: bad enum value \"BO\": unknown variant `BO`, expected one of "
       "`MIS`, `NRML`, `CNC`"},
      {"realised_pnl = ''", "stored data is invalid: bad decimal \"\": Invalid decimal: empty"},
      {"exchange = 'NYSE'",
       "stored data is invalid: bad value \"NYSE\": unknown exchange \"NYSE\""},
  };
  upsert(held("s2", kOption, TradingMode::Paper, 1, 2));
  for (const auto& b : bad) {
    exec(std::string("UPDATE position SET ") + b.set + " WHERE strategy_id = 's2'");
    for (const bool open_only : {false, true}) {
      const auto list = open_only ? call(load_open_positions(*store, std::nullopt))
                                  : call(load_positions(*store, std::nullopt));
      ASSERT_FALSE(list.has_value()) << b.set << ": one bad row fails the whole list";
      EXPECT_EQ(list.error().text(), b.error);
    }
    exec("DELETE FROM position WHERE strategy_id = 's2'");
    upsert(held("s2", kOption, TradingMode::Paper, 1, 2));
  }
}

}  // namespace
}  // namespace zolt::store
