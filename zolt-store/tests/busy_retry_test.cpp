#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <vector>
#include <zolt/store/busy_retry.hpp>
#include <zolt/testkit/fake_clock.hpp>

#include <zolt/testkit/log_capture.hpp>
#include "store_test_support.hpp"

namespace zolt::store {
namespace {

using namespace std::chrono_literals;
using sql::MigrateError;
using sql::MigrateErrorKind;
using sql::SqlError;

const StoreError kBusy(SqlError::engine(5, "database is locked"));
const StoreError kBusyMigrating(MigrateError(MigrateErrorKind::Execute, 16,
                                             SqlError::engine(517, "database is locked")));
const StoreError kBroken(SqlError::engine(11, "database disk image is malformed"));

TEST(BusyRetry, RetriesBusyFailuresEveryHalfSecondUntilTheWaitIsOver) {
  struct Case {
    const char* name;
    std::vector<StoreError> failures;  // in order; the attempt after the last succeeds
    Milliseconds attempt_takes;
    std::vector<Milliseconds> attempts_at;
    bool succeeds;
  };
  const Case cases[] = {
      {"always busy",
       std::vector<StoreError>(9, kBusy),
       0ms,
       {0ms, 500ms, 1000ms, 1500ms, 2000ms},
       false},
      {"busy, then free", {kBusy, kBusyMigrating}, 0ms, {0ms, 500ms, 1000ms}, true},
      {"not busy", {kBroken}, 0ms, {0ms}, false},
      {"busy after the wait is over", {kBusy, kBusy}, 2500ms, {0ms}, false},
  };
  for (const auto& c : cases) {
    testing::Runtime runtime;
    auto& io = runtime.io;
    auto& clock = runtime.clock();
    const auto start = clock.steady_now();
    std::vector<Milliseconds> attempts_at;
    std::function<Task<StoreResult<int>>()> attempt = [&]() -> Task<StoreResult<int>> {
      attempts_at.push_back(std::chrono::duration_cast<Milliseconds>(clock.steady_now() - start));
      co_await clock.sleep_for(c.attempt_takes);
      if (attempts_at.size() > c.failures.size()) co_return 7;
      co_return std::unexpected(c.failures[attempts_at.size() - 1]);
    };
    testkit::LogCapture capture;
    testing::Spawned<StoreResult<int>> retried(io, retry_while_busy(attempt, 2s, clock));
    clock.advance_and_run(io, 10s);
    ASSERT_TRUE(retried.done()) << c.name;
    EXPECT_EQ(attempts_at, c.attempts_at) << c.name;
    EXPECT_EQ(retried.value().has_value(), c.succeeds) << c.name;
    const auto warnings = capture.lines_with(kDatabaseBusy);
    EXPECT_EQ(warnings.size(), c.attempts_at.size() - 1) << c.name << ": one per retry";
    if (!warnings.empty()) {
      EXPECT_TRUE(
          warnings[0].ends_with(" WARN zolt_store: database busy; waiting for it to be released "
                                "error=\"database error: database is locked (code 5)\""))
          << warnings[0];
    }
  }
}

}  // namespace
}  // namespace zolt::store
