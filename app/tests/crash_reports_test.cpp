// Crash reports: the file the hook writes, the pruning to the newest 20, the list the front end
// reads and its dismissal.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <zolt/app/crash_hook.hpp>
#include <zolt/log/redact.hpp>
#include <zolt/store/settings.hpp>
#include <zolt/testkit/run_task.hpp>
#include <zolt/testkit/temp_dir.hpp>

#include "started_app.hpp"

namespace zolt::app {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

PreciseTime at_ns(std::int64_t ns) { return PreciseTime{std::chrono::nanoseconds{ns}}; }

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Strings file_names(const std::filesystem::path& folder) {
  Strings names;
  for (const auto& file : list_crash_files(folder)) names.push_back(file.path.filename().string());
  return names;
}

void write_file(const std::filesystem::path& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

TEST(CrashReport, TheFileNamesTheMillisecondAndTheTextFollowsTheFixedOrder) {
  const auto at = at_ns(1'767'607'502'123'456'789);  // 2026-01-05 10:05:02.123456789 UTC
  EXPECT_EQ(crash_file_name(at), "crash-20260105-100502.123.txt");
  log::redact_register_secret("sk-crash-secret-123");
  const CrashDetails details{"token sk-crash-secret-123 leaked\nsecond line", "src/a.cpp:12",
                             "ipc-watch", "   0: frame one\n   1: frame two"};
  EXPECT_EQ(crash_report_text("1.2.3", at, details),
            "Dovra crash report\nversion: 1.2.3\nos: linux x86_64\n"
            "time: 2026-01-05T10:05:02.123456789+00:00\nthread: ipc-watch\n"
            "location: src/a.cpp:12\nmessage: token [REDACTED] leaked\nsecond line\n\n"
            "backtrace:\n   0: frame one\n   1: frame two\n");
  const CrashDetails bare{std::string(kNoCrashMessage), std::nullopt, "main", ""};
  EXPECT_EQ(crash_report_text("1.2.3", at_ns(1'767'607'502'000'000'000), bare),
            "Dovra crash report\nversion: 1.2.3\nos: linux x86_64\n"
            "time: 2026-01-05T10:05:02+00:00\nthread: main\nlocation: unknown\n"
            "message: (no message)\n\nbacktrace:\n");
  EXPECT_EQ(current_thread_name(), "main");
  std::string worker_name;
  std::thread([&] { worker_name = current_thread_name(); }).join();
  EXPECT_EQ(worker_name, "unnamed");
}

TEST(CrashReport, TheTwentyFirstReportRemovesTheOldestByModificationTime) {
  const testkit::TempDir home;
  const auto folder = home / "data" / "crashes";
  std::filesystem::create_directories(folder);
  write_file(folder / "crash-99991231-000000.000.txt", "old by its time, new by its name");
  std::filesystem::last_write_time(folder / "crash-99991231-000000.000.txt",
                                   std::filesystem::file_time_type::clock::now() - 24h * 365);
  write_file(folder / "notes.txt", "not a report");
  const CrashDetails details{"boom", std::nullopt, "main", ""};
  for (int i = 1; i <= 20; ++i) {
    ASSERT_TRUE(write_crash_report(folder, "1.2.3", at_ns(i * 1'000'000LL), details));
  }
  const Strings kept = file_names(folder);
  ASSERT_EQ(kept.size(), 20u);
  EXPECT_EQ(std::ranges::count(kept, "crash-99991231-000000.000.txt"), 0);
  EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
  EXPECT_TRUE(list_crash_files(home / "missing").empty());
  EXPECT_FALSE(write_crash_report(folder / "notes.txt" / "x", "1.2.3", at_ns(0), details));
}

class CrashReportsIntegration : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(app.start());
    folder = app.state()->data_dir / "crashes";
    std::filesystem::create_directories(folder);
  }
  // A report file modified `age` before the clock's now.
  void report(const std::string& name, std::string_view text, std::chrono::seconds age) {
    write_file(folder / name, text);
    std::filesystem::last_write_time(folder / name,
                                     std::chrono::file_clock::from_sys(app.clock.now() - age));
  }

  testkit::TempDir home;
  testing::StartedApp app{home.path()};
  std::filesystem::path folder;
};

TEST_F(CrashReportsIntegration, ReportsAreListedNewestFirstWithTheirSummaries) {
  EXPECT_EQ(app.call("crash_reports"), R"(ok: {"reports":[],"unseen":0})");
  report("crash-a.txt", "Dovra crash report\r\nmessage: first\r\nmessage: second\n", 30s);
  report("crash-b", "no such line", 20s);
  report("crash-c.txt", "message: ", 10s);
  report("other.txt", "message: not listed", 5s);
  const auto listed = nlohmann::json::parse(app.call("crash_reports").substr(4));
  EXPECT_EQ(listed["unseen"], 3);
  Strings rows;
  for (const auto& r : listed["reports"]) {
    rows.push_back(r["file"].get<std::string>() + "|" + r["summary"].get<std::string>());
  }
  EXPECT_EQ(rows, (Strings{"crash-c.txt|", "crash-b|", "crash-a.txt|first"}));
  EXPECT_TRUE(listed["reports"][0]["at"].get<std::string>().ends_with("Z"));
}

TEST_F(CrashReportsIntegration, DismissingMarksEveryReportSeenUntilTheNextOne) {
  report("crash-a.txt", "message: a", 30s);
  EXPECT_EQ(app.call("dismiss_crashes"), "ok: null");
  EXPECT_NE(app.call("crash_reports").find(R"("unseen":0)"), std::string::npos);
  app.clock.advance(5s);
  report("crash-b.txt", "message: b", 1s);
  EXPECT_NE(app.call("crash_reports").find(R"("unseen":1)"), std::string::npos);
}

TEST_F(CrashReportsIntegration, AStoredDismissalThatIsNoDateFailsTheListUntilTheNextDismissal) {
  auto put = store::put_setting_string(app.state()->store, "crash.last_seen", "never");
  ASSERT_TRUE(testkit::run_task(std::move(put)));
  EXPECT_TRUE(app.call("crash_reports").starts_with("error: invalid JSON: invalid value"));
  EXPECT_EQ(app.call("dismiss_crashes"), "ok: null");
  EXPECT_EQ(app.call("crash_reports"), R"(ok: {"reports":[],"unseen":0})");
}

using CrashHookDeathTest = ::testing::Test;

TEST_F(CrashHookDeathTest, AnUncaughtExceptionAndAFatalSignalEachLeaveAReport) {
  const testkit::TempDir home;
  const auto folder = home / "crashes";
  EXPECT_DEATH(
      {
        install_crash_hook(folder, "1.2.3");
        std::thread([] { throw std::runtime_error("the order book is gone"); }).join();
      },
      "");
  auto files = list_crash_files(folder);
  ASSERT_EQ(files.size(), 1u);
  const std::string text = read_file(files[0].path);
  EXPECT_TRUE(text.starts_with("Dovra crash report\nversion: 1.2.3\n")) << text;
  EXPECT_NE(text.find("\nthread: unnamed\nlocation: unknown\nmessage: the order book is gone\n\n"
                      "backtrace:\n"),
            std::string::npos)
      << text;

  std::filesystem::remove(files[0].path);
  EXPECT_DEATH(
      {
        install_crash_hook(folder, "1.2.3");
        std::raise(SIGFPE);
      },
      "");
  files = list_crash_files(folder);
  ASSERT_EQ(files.size(), 1u);
  const std::string signal_text = read_file(files[0].path);
  EXPECT_NE(signal_text.find("\nthread: main\nlocation: unknown\nmessage: fatal "
                             "signal SIGFPE\n\nbacktrace:\n"),
            std::string::npos);
  // The file is named by the instant its time line gives: crash-YYYYMMDD-HHMMSS.mmm.txt.
  const std::string name = files[0].path.filename().string();
  const auto time = signal_text.find("\ntime: ");
  ASSERT_NE(time, std::string::npos) << signal_text;
  const std::string stamp = signal_text.substr(time + 7, 19);  // YYYY-MM-DDTHH:MM:SS
  EXPECT_EQ(name.substr(6, 15), stamp.substr(0, 4) + stamp.substr(5, 2) + stamp.substr(8, 2) +
                                    "-" + stamp.substr(11, 2) + stamp.substr(14, 2) +
                                    stamp.substr(17, 2))
      << name << " " << stamp;
}

}  // namespace
}  // namespace zolt::app
