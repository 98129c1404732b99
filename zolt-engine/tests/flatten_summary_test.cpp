#include <gtest/gtest.h>

#include <zolt/engine/flatten_summary.hpp>

namespace zolt::engine {
namespace {

TEST(ExitSummary, NothingToReportGivesTheSentCount) {
  EXPECT_EQ(ExitSummary(0).result(), 0U);
  ExitSummary summary(3);
  summary.add_closing();
  summary.add_closing();
  EXPECT_EQ(summary.result(), 2U);
}

TEST(ExitSummary, TheSentenceListsWhatWasNotClosedThenWhatIsHeld) {
  ExitSummary refused(3);
  refused.add_closing();
  refused.add_not_closed("NFO:A: no price");
  refused.add_not_closed("NFO:B: market closed");
  EXPECT_EQ(refused.result().error(),
            "1 of 3 position(s) closing; not closed: NFO:A: no price; NFO:B: market closed");

  ExitSummary held(2);
  held.add_closing();
  held.add_held("NFO:C: its broker stop-loss is being changed just now");
  EXPECT_EQ(held.result().error(),
            "1 of 2 position(s) closing; held, closed as soon as it can be: NFO:C: its broker "
            "stop-loss is being changed just now");

  ExitSummary both(2);
  both.add_not_closed("NFO:A: x");
  both.add_held("NFO:B: y");
  EXPECT_EQ(both.result().error(),
            "0 of 2 position(s) closing; not closed: NFO:A: x; held, closed as soon as it can be: "
            "NFO:B: y");
}

TEST(JoinFailures, JoinsWithSemicolonsKeepingEmptyTexts) {
  EXPECT_EQ(join_failures({}), "");
  EXPECT_EQ(join_failures({"", "b", "c"}), "; b; c");
}

}  // namespace
}  // namespace zolt::engine
