#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <latch>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <zolt/core/blocking.hpp>

#include "task_probe.hpp"

namespace zolt {
namespace {

struct Threads {
  bool job_off_the_caller_thread;
  bool resumed_on_the_caller_thread;
};

Task<Threads> where_it_runs(BlockingPool& pool) {
  const auto caller = std::this_thread::get_id();
  auto job = blocking([] { return std::this_thread::get_id(); }, pool);
  const auto worker = co_await std::move(job);
  co_return Threads{worker != caller, std::this_thread::get_id() == caller};
}

Task<std::unique_ptr<std::string>> move_only_result(BlockingPool& pool) {
  auto job = blocking([] { return std::make_unique<std::string>("row"); }, pool);
  co_return co_await std::move(job);
}

Task<int> failing(BlockingPool& pool) {
  auto job = blocking([]() -> int { throw std::runtime_error("disk gone"); }, pool);
  co_return co_await std::move(job);
}

Task<int> on_the_shared_pool() {
  auto job = blocking([] { return 42; });
  co_return co_await std::move(job);
}

class BlockingTest : public ::testing::Test {
 protected:
  boost::asio::io_context io;
  BlockingPool pool{2};
};

TEST_F(BlockingTest, RunsOffTheRuntimeAndResumesOnTheCallersExecutor) {
  auto probe = test::probe(io, where_it_runs(pool));
  io.run();
  EXPECT_TRUE(probe->value().job_off_the_caller_thread);
  EXPECT_TRUE(probe->value().resumed_on_the_caller_thread);
}

TEST_F(BlockingTest, HandsBackResultsAndExceptions) {
  auto moved = test::probe(io, move_only_result(pool));
  auto thrown = test::probe(io, failing(pool));
  auto shared = test::probe(io, on_the_shared_pool());
  std::atomic<bool> ran{false};
  auto job = blocking([&ran] { ran = true; }, pool);
  auto nothing = test::probe(io, std::move(job));
  io.run();

  EXPECT_EQ(*moved->value(), "row");
  try {
    std::rethrow_exception(thrown->error());
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "disk gone");
  }
  EXPECT_EQ(shared->value(), 42);
  EXPECT_TRUE(nothing->succeeded());
  EXPECT_TRUE(ran);
}

TEST(BlockingCancel, CancelledCallerResumesAtOnceWhileTheJobRunsToItsEnd) {
  std::latch started(1);
  std::latch go(1);
  std::atomic<bool> finished{false};
  std::unique_ptr<test::TaskProbe<int>> probe;
  boost::asio::io_context io;
  {
    BlockingPool pool(1);
    auto job = blocking(
        [&started, &go, &finished] {
          started.count_down();
          go.wait();
          finished = true;
          return 1;
        },
        pool);
    probe = test::probe(io, std::move(job));
    io.poll();
    started.wait();
    EXPECT_FALSE(probe->done());

    probe->cancel();
    io.run();  // returns: the cancelled caller no longer waits for the job
    EXPECT_TRUE(probe->aborted());
    EXPECT_FALSE(finished);
    go.count_down();
  }  // the pool waits for the job
  EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace zolt
