#include <gtest/gtest.h>

#include <chrono>
#include <zolt/store/strategy_state.hpp>

#include "rows_fixture.hpp"

namespace zolt::store {
namespace {

class StrategyStateIntegration : public testing::StoreIntegrationBase {
 protected:
  Direction direction(TradingMode mode = TradingMode::Paper) {
    return call(get_strategy_direction(*store, "s1", mode)).value();
  }
};

TEST_F(StrategyStateIntegration, KeepsOneDirectionPerStrategyAndMode) {
  EXPECT_EQ(direction(), Direction::Flat) << "no row reads as flat";
  ASSERT_TRUE(call(set_strategy_direction(*store, "s1", TradingMode::Paper, Direction::Short)));
  EXPECT_EQ(direction(), Direction::Short);
  EXPECT_EQ(direction(TradingMode::Live), Direction::Flat);
  runtime.clock().advance(std::chrono::seconds(3));
  ASSERT_TRUE(call(set_strategy_direction(*store, "s1", TradingMode::Paper, Direction::Long)));
  EXPECT_EQ(direction(), Direction::Long);
  EXPECT_EQ(count("SELECT COUNT(*) FROM strategy_state"), 1);
  EXPECT_EQ(count("SELECT updated_at FROM strategy_state"),
            utc_ms(testing::kTestNow + std::chrono::seconds(3)));
  ASSERT_TRUE(call(set_strategy_direction(*store, "s1", TradingMode::Paper, Direction::Flat)));
  EXPECT_EQ(direction(), Direction::Flat);
}

}  // namespace
}  // namespace zolt::store
