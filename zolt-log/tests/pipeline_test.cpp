#include <gtest/gtest.h>

#include <initializer_list>
#include <regex>
#include <zolt/log/log.hpp>
#include <zolt/log/redact.hpp>
#include <zolt/testkit/fake_clock.hpp>
#include <zolt/testkit/temp_dir.hpp>

#include "log_test_support.hpp"

namespace zolt::log {
namespace {

using testing::read_file;
using testing::utc;

class LogPipeline : public ::testing::Test {
 protected:
  LogGuard start(std::string_view filter = "trace") {
    auto guard = start_logging(folder_.path(), *Filter::parse(filter), &clock_);
    EXPECT_TRUE(guard.has_value()) << guard.error();
    return std::move(*guard);
  }
  std::string file(std::string_view date) const {
    return read_file(folder_ / fmt::format("zolt.{}.log", date));
  }

  testkit::TempDir folder_;
  testkit::FakeClock clock_{utc(2025, 3, 10, 8, 15, 30, 250)};
};

TEST_F(LogPipeline, LineFormat) {
  {
    LogGuard guard = start();
    Pipeline& log = guard.pipeline();
    const int ms = 10250;
    log.event(Level::Warn, "zolt_app_lib::ipc_timing", "IPC command took over 10 s", kv("ms", ms));
    {
      Span outer("outer", kv("account", "A1"), kv("n", 2));
      Span inner("inner");
      log.event(Level::Warn, "zolt_app_lib::ipc_timing", "IPC command took over 10 s",
                kv("ms", ms));
    }
    log.event(Level::Info, "zolt_app_lib", "Dovra starting", kv("version", "0.1.0"),
              kv("hidden_start", false), kv("command", shown(std::string("market_status"))),
              kv("ratio", 0.5));
    log.event(Level::Error, "zolt_app_lib", "failed", kv("error", std::string("bad \"x\"\n\\")));
    log.event(Level::Trace, "t", "m");
    log.event(Level::Debug, "t", "m");
  }
  EXPECT_EQ(
      file("2025-03-10"),
      "2025-03-10T08:15:30.250000Z  WARN zolt_app_lib::ipc_timing: IPC command took over "
      "10 s ms=10250\n"
      "2025-03-10T08:15:30.250000Z  WARN outer{account=\"A1\" n=2}:inner: "
      "zolt_app_lib::ipc_timing: IPC command took over 10 s ms=10250\n"
      "2025-03-10T08:15:30.250000Z  INFO zolt_app_lib: Dovra starting version=\"0.1.0\" "
      "hidden_start=false command=market_status ratio=0.5\n"
      "2025-03-10T08:15:30.250000Z ERROR zolt_app_lib: failed error=\"bad \\\"x\\\"\\n\\\\\"\n"
      "2025-03-10T08:15:30.250000Z TRACE t: m\n"
      "2025-03-10T08:15:30.250000Z DEBUG t: m\n");
}

TEST_F(LogPipeline, FilteredRecordsAreNotWritten) {
  {
    LogGuard guard = start("warn,zolt_engine=debug");
    guard.pipeline().event(Level::Info, "zolt_app_lib", "dropped");
    guard.pipeline().event(Level::Debug, "zolt_engine::trader", "kept");
  }
  EXPECT_EQ(file("2025-03-10"), "2025-03-10T08:15:30.250000Z DEBUG zolt_engine::trader: kept\n");
}

TEST_F(LogPipeline, RegisteredSecretNeverReachesTheFile) {
  constexpr std::string_view kSecret = "Kd93-xQ7!pLw0zR";
  redact_register_secret(kSecret);
  {
    LogGuard guard = start();
    Pipeline& log = guard.pipeline();
    log.event(Level::Info, "zolt_test", fmt::format("token {} in the message", kSecret));
    log.event(Level::Info, "zolt_test", "in a field", kv("value", kSecret));
    Span span("session", kv("token", kSecret));
    log.event(Level::Info, "zolt_test", "in a span");
  }
  const std::string text = file("2025-03-10");
  EXPECT_EQ(text.find(kSecret), std::string::npos) << text;
  EXPECT_NE(text.find("token [REDACTED] in the message"), std::string::npos) << text;
  EXPECT_NE(text.find("value=\"[REDACTED]\""), std::string::npos) << text;
  EXPECT_NE(text.find("session{token=\"[REDACTED]\"}: zolt_test: in a span"), std::string::npos)
      << text;
}

TEST_F(LogPipeline, InvalidUtf8IsReplacedThenRedacted) {
  {
    LogGuard guard = start();
    guard.pipeline().event(Level::Info, "zolt_test", "bad \xff byte password=hunter22");
  }
  EXPECT_EQ(file("2025-03-10"),
            "2025-03-10T08:15:30.250000Z  INFO zolt_test: bad \uFFFD byte password=[REDACTED]\n");
}

TEST_F(LogPipeline, RotatesAtUtcMidnight) {
  clock_.set_wall(utc(2025, 3, 9, 23, 59, 59));  // 05:29:59 in India
  {
    LogGuard guard = start();
    guard.pipeline().event(Level::Info, "zolt_test", "before");
    clock_.advance(std::chrono::seconds(1));
    guard.pipeline().event(Level::Info, "zolt_test", "after");
    clock_.advance(std::chrono::days(3));
    guard.pipeline().event(Level::Info, "zolt_test", "later");
  }
  EXPECT_EQ(file("2025-03-09"), "2025-03-09T23:59:59.000000Z  INFO zolt_test: before\n");
  EXPECT_EQ(file("2025-03-10"), "2025-03-10T00:00:00.000000Z  INFO zolt_test: after\n");
  EXPECT_EQ(file("2025-03-13"), "2025-03-13T00:00:00.000000Z  INFO zolt_test: later\n");
  // A day on which nothing was written has no file.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "zolt.2025-03-11.log"));
}

TEST_F(LogPipeline, RestartOnTheSameDayAppends) {
  start().pipeline().event(Level::Info, "zolt_test", "first");
  clock_.advance(std::chrono::hours(1));
  start().pipeline().event(Level::Info, "zolt_test", "second");
  EXPECT_EQ(file("2025-03-10"),
            "2025-03-10T08:15:30.250000Z  INFO zolt_test: first\n"
            "2025-03-10T09:15:30.250000Z  INFO zolt_test: second\n");
}

TEST_F(LogPipeline, CreatesAMissingFolderAndFailsWhenItCannot) {
  auto nested = start_logging(folder_ / "a" / "logs", Filter::defaults(), &clock_);
  ASSERT_TRUE(nested.has_value()) << nested.error();
  EXPECT_TRUE(std::filesystem::exists(folder_ / "a" / "logs" / "zolt.2025-03-10.log"));

  std::ofstream(folder_ / "file") << "x";
  auto blocked = start_logging(folder_ / "file" / "logs", Filter::defaults(), &clock_);
  ASSERT_FALSE(blocked.has_value());
  EXPECT_TRUE(blocked.error().starts_with("log directory is writable: ")) << blocked.error();
}

TEST(ProcessLogging, InstalledOnceWithMicrosecondLines) {
  if (installed_pipeline() != nullptr)
    GTEST_SKIP() << "installed by an earlier run in this process";
  testkit::TempDir folder;
  log::info("zolt_test", "before installation");
  {
    auto guard = init_logging(folder.path());
    ASSERT_TRUE(guard.has_value()) << guard.error();
    ASSERT_EQ(installed_pipeline(), &guard->pipeline());
    auto second = init_logging(folder.path());
    ASSERT_FALSE(second.has_value());
    EXPECT_EQ(second.error(), "failed to set global default subscriber");
    log::warn("zolt_test", "installed", log::kv("n", 1));
  }
  log::warn("zolt_test", "after release");
  std::string text;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    text += read_file(entry.path());
  }
  EXPECT_TRUE(std::regex_match(
      text,
      std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}Z  WARN zolt_test: installed n=1\n)")))
      << text;
}

}  // namespace
}  // namespace zolt::log
