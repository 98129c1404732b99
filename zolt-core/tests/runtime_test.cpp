#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <zolt/core/runtime.hpp>

namespace zolt {
namespace {

TEST(Runtime, HasAtLeastFourThreads) {
  EXPECT_EQ(runtime_thread_count(0), 4u);  // the core count may be unknown
  EXPECT_EQ(runtime_thread_count(2), 4u);
  EXPECT_EQ(runtime_thread_count(16), 16u);
}

Task<std::string> answer() { co_return "done"; }
Task<void> failing() {
  throw std::runtime_error("failed");
  co_return;
}

TEST(Runtime, BlockOnGivesTheTasksResultOrThrowsItsException) {
  Runtime runtime(2);
  EXPECT_EQ(block_on(runtime.executor(), answer()), "done");
  EXPECT_THROW(block_on(runtime.executor(), failing()), std::runtime_error);
}

}  // namespace
}  // namespace zolt
