#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <zolt/log/pipeline.hpp>
#include <zolt/testkit/fake_clock.hpp>
#include <zolt/testkit/temp_dir.hpp>

#include "log_test_support.hpp"

namespace zolt::log {
namespace {

using testing::utc;

// Files are created in date order, so creation time and name agree on which is oldest.
class LogFolderPruning : public ::testing::Test {
 protected:
  void create_old_files(int count) {
    for (int day = 1; day <= count; ++day) {
      std::ofstream(folder_ / fmt::format("zolt.2025-02-{:02}.log", day)) << "old\n";
    }
  }
  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
      found.insert(entry.path().filename().string());
    }
    return found;
  }
  static std::set<std::string> old_files(int first, int last) {
    std::set<std::string> files;
    for (int day = first; day <= last; ++day)
      files.insert(fmt::format("zolt.2025-02-{:02}.log", day));
    return files;
  }

  testkit::TempDir folder_;
  testkit::FakeClock clock_{utc(2025, 3, 10, 12)};
};

TEST_F(LogFolderPruning, KeepsTheThirteenNewestBeforeOpeningToday) {
  create_old_files(20);
  std::filesystem::create_directory(folder_ / "zolt-archive.log");  // a folder: never counted
  std::ofstream(folder_ / "zolt.notes") << "not a log\n";
  std::ofstream(folder_ / "other.log") << "not ours\n";
  { auto guard = start_logging(folder_.path(), Filter::defaults(), &clock_); }

  std::set<std::string> want = old_files(8, 20);
  want.insert({"zolt.2025-03-10.log", "zolt-archive.log", "zolt.notes", "other.log"});
  EXPECT_EQ(names(), want);
}

TEST_F(LogFolderPruning, RotationPrunesToo) {
  create_old_files(13);
  {
    auto guard = start_logging(folder_.path(), Filter::defaults(), &clock_);
    ASSERT_TRUE(guard.has_value());
    clock_.advance(std::chrono::days(1));
    guard->pipeline().event(Level::Info, "zolt_test", "next day");
  }
  std::set<std::string> want = old_files(2, 13);
  want.insert({"zolt.2025-03-10.log", "zolt.2025-03-11.log"});
  EXPECT_EQ(names(), want);
}

}  // namespace
}  // namespace zolt::log
