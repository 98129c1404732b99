// Runs the built dovra as a user's session would: on a virtual display, beside the test run's
// Secret Service, with every folder of its own in a temporary home.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <zolt/store/audit.hpp>
#include <zolt/store/key_custody.hpp>
#include <zolt/store/store.hpp>
#include <zolt/testkit/run_task.hpp>
#include <zolt/testkit/temp_dir.hpp>
#include <zolt/testkit/toolkit_leaks.hpp>
#include <zolt/vault/secret_service_store.hpp>

namespace {

namespace fs = std::filesystem;

// Starts dovra, waits until the front end has reported ready, takes a screenshot, launches a
// second instance, then ends the first with SIGTERM. Each step leaves its status in OUT.
constexpr const char* kSession = R"sh(
"$DOVRA" > "$OUT/first.out" 2>&1 &
first=$!
for _ in $(seq 900); do
  cat "$LOGS"/zolt.*.log 2>/dev/null | grep -q "UI ready" && break
  kill -0 "$first" 2>/dev/null || break
  sleep 0.1
done
import -window root "$OUT/screen.png"; echo $? > "$OUT/screenshot.rc"
"$DOVRA" > "$OUT/second.out" 2>&1; echo $? > "$OUT/second.rc"
kill -TERM "$first"; wait "$first"; echo $? > "$OUT/first.rc"
)sh";

std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> log_lines(const fs::path& folder) {
  std::vector<std::string> lines;
  if (!fs::is_directory(folder)) return lines;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  return lines;
}

bool contains(const std::vector<std::string>& lines, std::string_view part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

struct Reopened {
  std::string error;               // empty when the database opened
  std::vector<std::string> kinds;  // the newest audit rows' kinds, newest first
};

zolt::Task<Reopened> reopen_database(fs::path database, zolt::Secret key) {
  auto store = co_await zolt::store::open_store(database, std::move(key));
  if (!store) co_return Reopened{store.error().text(), {}};
  auto events = co_await zolt::store::list_recent_audit_events(*store, 2);
  Reopened reopened;
  if (!events) reopened.error = events.error().text();
  for (const auto& event : events.value_or(std::vector<zolt::store::AuditRow>{})) {
    reopened.kinds.push_back(event.kind);
  }
  co_await zolt::store::store_close(*store);
  co_return reopened;
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

class DovraE2e : public ::testing::Test {
 protected:
  void SetUp() override {
    // scripts/with-keyring starts one for the run; without it there is no Secret Service here.
    if (std::getenv("ZOLT_KEYRING_BUS") == nullptr) {
      GTEST_SKIP() << "needs the Secret Service of scripts/with-keyring";
    }
    for (const char* folder : {"data", "state", "config", "cache", "run", "out"}) {
      fs::create_directories(home_ / folder);
    }
    chmod((home_ / "run").c_str(), 0700);
  }

  // Runs the session script with a clean environment but the test run's session bus, and, for
  // a sanitizer build, the leaks of the toolkit's libraries set aside.
  int run_session() {
    const fs::path script = home_ / "session.sh";
    std::ofstream(script) << kSession;
    const fs::path suppressions = home_ / "toolkit-leaks.supp";
    std::ofstream(suppressions) << zolt::testkit::kToolkitLeakSuppressions;
    const std::string command =
        "env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=" + quoted(home_.path()) +
        " XDG_DATA_HOME=" + quoted(home_ / "data") + " XDG_STATE_HOME=" + quoted(home_ / "state") +
        " XDG_CONFIG_HOME=" + quoted(home_ / "config") +
        " XDG_CACHE_HOME=" + quoted(home_ / "cache") + " XDG_RUNTIME_DIR=" + quoted(home_ / "run") +
        " DBUS_SESSION_BUS_ADDRESS='" + std::getenv("DBUS_SESSION_BUS_ADDRESS") + "'" +
        " NO_AT_BRIDGE=1 LSAN_OPTIONS=suppressions=" + quoted(suppressions) +
        " DOVRA=" DOVRA_BINARY " OUT=" + quoted(out()) + " LOGS=" + quoted(logs()) +
        " xvfb-run -a -s '-screen 0 1400x900x24' sh " + quoted(script);
    return std::system(command.c_str());
  }

  fs::path out() const { return home_ / "out"; }
  fs::path logs() const { return home_ / "state/com.velmora.zolt/logs"; }
  fs::path database() const { return home_ / "data/com.velmora.zolt/zolt.db"; }

  zolt::testkit::TempDir home_;
};

TEST_F(DovraE2e, StartsShowsItsScreenHandsOverASecondLaunchAndStopsInOrder) {
  ASSERT_EQ(run_session(), 0);

  auto lines = log_lines(logs());
  EXPECT_TRUE(contains(lines, "Dovra starting"));
  EXPECT_TRUE(contains(lines, "UI ready")) << read_file(out() / "first.out");
  EXPECT_TRUE(contains(lines, "Dovra stopped"));
  for (const auto& line : lines) EXPECT_EQ(line.find(" ERROR "), std::string::npos) << line;

  EXPECT_EQ(read_file(out() / "screenshot.rc"), "0\n");
  EXPECT_GT(fs::file_size(out() / "screen.png"), 0u);
  EXPECT_EQ(read_file(out() / "second.rc"), "0\n") << read_file(out() / "second.out");
  EXPECT_EQ(read_file(out() / "first.rc"), "0\n") << read_file(out() / "first.out");

  // The database opens again with the key the run left in the credential store, and the run's
  // start and orderly stop are its newest audit rows.
  auto credentials = zolt::vault::make_secret_service_store();
  auto key = zolt::store::read_database_key(*credentials);
  ASSERT_TRUE(key.has_value()) << key.error();
  ASSERT_TRUE(key->has_value());
  auto reopened =
      zolt::testkit::run_task(reopen_database(database(), zolt::store::copy_secret(**key)));
  EXPECT_EQ(reopened.error, "");
  EXPECT_EQ(reopened.kinds, (std::vector<std::string>{"app.stopped", "app.started"}));
}

}  // namespace
