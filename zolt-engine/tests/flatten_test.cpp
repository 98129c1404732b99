#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <zolt/engine/flatten.hpp>

#include "kill_switch_test_support.hpp"

namespace zolt::engine {
namespace {

class FlattenIntegration : public testing::ExitPathTest {};

TEST_F(FlattenIntegration, AManualFlattenClosesTheStrategysPositionsOfTheModeAsTheUsers) {
  open("S1", "A", 50);
  open("S2", "B", 50);
  open("S1", "C", -25);
  open("S1", "L", 50, TradingMode::Live);
  trader->baskets = {{"b1", "S1", TradingMode::Paper},
                     {"b2", "S1", TradingMode::Live},
                     {"b3", "S2", TradingMode::Paper}};

  auto flattened =
      run(flatten_positions(trader, TradingMode::Paper, "S1", store::IntentPurpose::Manual));
  EXPECT_EQ(flattened, 2U);
  ASSERT_EQ(exits.size(), 2U);
  EXPECT_EQ(exits[0].key, "NFO:A");
  EXPECT_EQ(exits[1].key, "NFO:C");
  EXPECT_EQ(exits[0].request, ExitRequest::user());
  EXPECT_EQ(exits[0].purpose, store::IntentPurpose::Manual);
  ASSERT_EQ(trader->baskets.size(), 2U);
  EXPECT_EQ(trader->baskets[0].key, "b2");
  EXPECT_EQ(trader->baskets[1].key, "b3");
}

TEST_F(FlattenIntegration, AnyOtherPurposeExitsAsASignalAndNothingOpenStillDropsTheBaskets) {
  EXPECT_EQ(flatten_exit_request(store::IntentPurpose::Exit), ExitRequest::signal());
  trader->baskets = {{"b1", "S1", TradingMode::Paper}};
  auto flattened =
      run(flatten_positions(trader, TradingMode::Paper, "S1", store::IntentPurpose::Exit));
  EXPECT_EQ(flattened, 0U);
  EXPECT_TRUE(trader->baskets.empty());
}

TEST_F(FlattenIntegration, TheSummaryCountsClosingExitsOnlyAndHoldsHeldOnesApart) {
  std::vector<OpenPosition> positions{open("S1", "A", 50), open("S1", "B", 50), open("S1", "C", 50),
                                      open("S1", "D", 50)};
  exit_answers = {ExitClosing{{"a note"}}, ExitQuiet{}, ExitRefused{"no price"},
                  ExitFailed{std::string(kExitHoldAnotherExit)}};
  auto summary = run(exit_positions_summary(ExitRequest::engine(), trader, positions,
                                            store::IntentPurpose::Target));
  ASSERT_FALSE(summary.has_value());
  EXPECT_EQ(summary.error(),
            "1 of 4 position(s) closing; not closed: NFO:C: no price; held, closed as soon as it "
            "can be: NFO:D: another exit of it is being worked out just now; it is closed once "
            "that one finishes");
  EXPECT_EQ(exits[3].request, ExitRequest::engine());
}

TEST_F(FlattenIntegration, WithoutAnExitPathEveryPositionIsNotClosed) {
  open("S1", "A", 50);
  trader->hooks.engine_exit_position = nullptr;
  auto flattened =
      run(flatten_positions(trader, TradingMode::Paper, "S1", store::IntentPurpose::Manual));
  ASSERT_FALSE(flattened.has_value());
  EXPECT_EQ(flattened.error(),
            "0 of 1 position(s) closing; not closed: NFO:A: not available in this build");
}

}  // namespace
}  // namespace zolt::engine
