#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <zolt/log/pipeline.hpp>
#include <zolt/testkit/fake_clock.hpp>
#include <zolt/testkit/temp_dir.hpp>

#include "log_test_support.hpp"

namespace zolt::log {
namespace {

// Today's "file" is a pipe that nobody reads until the end: the writer thread stalls on it as
// on a stuck disk.
TEST(LogQueue, FullQueueDropsNewLinesWithoutSlowingTheCaller) {
  testkit::TempDir folder;
  testkit::FakeClock clock(testing::utc(2025, 3, 10, 9));
  const auto pipe_path = folder / "zolt.2025-03-10.log";
  ASSERT_EQ(mkfifo(pipe_path.c_str(), 0600), 0);
  const int reader = open(pipe_path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);

  constexpr int kEmitted = 200'000;
  auto started = start_logging(folder.path(), Filter::defaults(), &clock);
  ASSERT_TRUE(started.has_value()) << started.error();
  std::optional<LogGuard> guard(std::move(*started));
  auto emitting = std::async(std::launch::async, [&] {
    for (int n = 0; n < kEmitted; ++n) {
      guard->pipeline().event(Level::Info, "zolt_test", "line", kv("n", n));
    }
  });
  const bool emitted_in_time =
      emitting.wait_for(std::chrono::seconds(60)) == std::future_status::ready;

  std::string received;
  std::thread draining([&] {
    fcntl(reader, F_SETFL, 0);
    char buffer[1 << 16];
    for (ssize_t got; (got = read(reader, buffer, sizeof buffer)) > 0;)
      received.append(buffer, got);
  });
  emitting.wait();
  guard.reset();  // the pipeline goes, its file closes, the pipe ends
  draining.join();
  close(reader);
  ASSERT_TRUE(emitted_in_time) << "emitting waited for the stalled writer";

  int lines = 0;
  int last = -1;
  bool in_order = true;
  for (std::size_t at = received.find(" n="); at != std::string::npos;
       at = received.find(" n=", at + 1)) {
    int n = 0;
    std::from_chars(received.data() + at + 3, received.data() + received.size(), n);
    in_order = in_order && n > last;
    last = n;
    ++lines;
  }
  EXPECT_TRUE(in_order);
  EXPECT_GE(lines, static_cast<int>(kLogQueueCapacity));
  EXPECT_LT(lines, kEmitted);
  EXPECT_NE(last, kEmitted - 1);
}

}  // namespace
}  // namespace zolt::log
