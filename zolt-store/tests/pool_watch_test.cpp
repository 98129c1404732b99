#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <optional>
#include <string>
#include <vector>
#include <zolt/store/pool_watch.hpp>
#include <zolt/testkit/fake_clock.hpp>

#include <zolt/testkit/log_capture.hpp>
#include "store_test_support.hpp"

namespace zolt::store {
namespace {

using namespace std::chrono_literals;

constexpr sql::PoolCounters kExhausted{8, 0};
constexpr sql::PoolCounters kOneIdle{8, 1};
constexpr sql::PoolCounters kNotGrownYet{7, 0};
const std::string kWarn =
    " WARN zolt_app_lib::logging: every database connection has been in use for 30 s; screens "
    "will wait connections=8";
const std::string kFree = " INFO zolt_app_lib::logging: database connections free again secs=";

struct Check {
  std::optional<sql::PoolCounters> pool;  // nothing: no application state to read
  std::string logged;                     // the end of the one line written, or nothing
};

class PoolWatchTest : public ::testing::Test {
 protected:
  void expect(const std::vector<Check>& checks) {
    boost::asio::co_spawn(io, pool_watch_task([this] { return pool; }, clock),
                          boost::asio::detached);
    int n = 0;
    for (const auto& check : checks) {
      ++n;
      testkit::LogCapture capture;
      pool = check.pool;
      clock.advance_and_run(io, 10s);
      const auto lines = capture.lines_with("zolt_app_lib::logging");
      if (check.logged.empty()) {
        EXPECT_TRUE(lines.empty()) << "check " << n << ": " << lines.front();
      } else {
        ASSERT_EQ(lines.size(), 1u) << "check " << n;
        EXPECT_TRUE(lines[0].ends_with(check.logged)) << "check " << n << ": " << lines[0];
      }
    }
  }

  std::optional<sql::PoolCounters> pool;
  testing::Runtime runtime;
  boost::asio::io_context& io = runtime.io;
  testkit::FakeClock& clock = runtime.clock();
};

TEST_F(PoolWatchTest, WarnsOnceAfterThirtySecondsAndTellsWhenConnectionsAreFree) {
  expect({{kExhausted, ""},
          {kExhausted, ""},
          {kExhausted, ""},
          {kExhausted, kWarn},
          {kExhausted, ""},
          {kOneIdle, kFree + "50"},
          // A new spell needs three more exhausted checks after its first.
          {kExhausted, ""},
          {kExhausted, ""},
          {kExhausted, ""},
          {kExhausted, kWarn}});
}

TEST_F(PoolWatchTest, AShortSpellLeavesNoRecord) {
  expect({{kExhausted, ""}, {kExhausted, ""}, {kExhausted, ""}, {kOneIdle, ""}, {kOneIdle, ""}});
}

TEST_F(PoolWatchTest, APoolBelowItsLimitIsNotExhausted) {
  expect({{kNotGrownYet, ""}, {kNotGrownYet, ""}, {kNotGrownYet, ""}, {kNotGrownYet, ""}});
}

TEST_F(PoolWatchTest, ACheckWithoutApplicationStateIsSkipped) {
  expect({{kExhausted, ""},
          {std::nullopt, ""},
          {kExhausted, ""},
          {kExhausted, kWarn},
          {std::nullopt, ""},
          {kOneIdle, kFree + "50"}});
}

}  // namespace
}  // namespace zolt::store
