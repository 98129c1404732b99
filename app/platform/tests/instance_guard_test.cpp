#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <zolt/platform/instance_guard.hpp>
#include <zolt/testkit/temp_dir.hpp>

#include "claimer_process.hpp"
#include "env_of.hpp"

namespace zolt::platform {
namespace {

namespace fs = std::filesystem;

class InstanceGuardIntegration : public ::testing::Test {
 protected:
  std::expected<InstanceClaim, std::string> claim() {
    return claim_single_instance(runtime_.path(), [this] { ++second_launches_; });
  }

  testkit::TempDir runtime_;
  std::atomic<int> second_launches_{0};
};

TEST_F(InstanceGuardIntegration, LaterLaunchesHandOverToTheRunningInstance) {
  auto first = claim();
  ASSERT_TRUE(first.has_value()) << first.error();
  ASSERT_FALSE(first->handed_over());

  for (int launch = 1; launch <= 2; ++launch) {
    ClaimerProcess later(runtime_.path());
    EXPECT_EQ(later.next_line(), "handed over");
    EXPECT_EQ(later.wait(), 0);
    // The later launch ends only after the running instance has taken it.
    EXPECT_EQ(second_launches_, launch);
  }

  // Once the instance ends, the next launch becomes the instance.
  first->guard.reset();
  EXPECT_FALSE(fs::exists(runtime_ / "com.velmora.zolt.sock"));
  ClaimerProcess next(runtime_.path());
  EXPECT_EQ(next.next_line(), "first");
}

TEST_F(InstanceGuardIntegration, InstanceInAnotherProcessIsToldOfThisLaunch) {
  ClaimerProcess running(runtime_.path());
  ASSERT_EQ(running.next_line(), "first");

  auto later = claim();
  ASSERT_TRUE(later.has_value()) << later.error();
  EXPECT_TRUE(later->handed_over());
  EXPECT_EQ(running.next_line(), "second instance");
  EXPECT_EQ(second_launches_, 0);

  running.close_input();
  EXPECT_EQ(running.wait(), 0);
}

TEST_F(InstanceGuardIntegration, CrashedInstanceLeavesASocketThatTheNextOneReplaces) {
  ClaimerProcess crashed(runtime_.path());
  ASSERT_EQ(crashed.next_line(), "first");
  crashed.kill();
  crashed.wait();
  ASSERT_TRUE(fs::exists(runtime_ / "com.velmora.zolt.sock"));

  auto next = claim();
  ASSERT_TRUE(next.has_value()) << next.error();
  ASSERT_FALSE(next->handed_over());
  ClaimerProcess later(runtime_.path());
  EXPECT_EQ(later.next_line(), "handed over");
  EXPECT_EQ(later.wait(), 0);
  EXPECT_EQ(second_launches_, 1);
}

TEST_F(InstanceGuardIntegration, OtherMessagesOnTheSocketAreIgnored) {
  auto first = claim();
  ASSERT_TRUE(first.has_value()) << first.error();
  {
    int stranger = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (runtime_ / "com.velmora.zolt.sock").string();
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    ASSERT_EQ(::connect(stranger, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::write(stranger, "hello\n", 6), 6);
    char reply;
    EXPECT_EQ(::read(stranger, &reply, 1), 0);  // closed without an answer
    ::close(stranger);
  }
  EXPECT_EQ(second_launches_, 0);
  // The instance still listens.
  ClaimerProcess later(runtime_.path());
  EXPECT_EQ(later.next_line(), "handed over");
  EXPECT_EQ(second_launches_, 1);
}

TEST(RuntimeFolder, PrefersXdgRuntimeDir) {
  testkit::TempDir base;
  EXPECT_EQ(resolve_runtime_folder(env_of({{"XDG_RUNTIME_DIR", "/run/user/7"}}), base.path()),
            fs::path("/run/user/7"));
  // A relative value is ignored; the fallback is a private folder of this user.
  auto fallback = resolve_runtime_folder(env_of({{"XDG_RUNTIME_DIR", "run"}}), base.path());
  const fs::path expected = base / fmt::format("com.velmora.zolt-{}", ::getuid());
  ASSERT_EQ(fallback, expected);
  struct stat info {};
  ASSERT_EQ(::stat(expected.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // The second start finds it in place.
  EXPECT_EQ(resolve_runtime_folder(env_of({}), base.path()), expected);
}

TEST(RuntimeFolder, RefusesAFallbackFolderOthersCouldUse) {
  testkit::TempDir base;
  const fs::path folder = base / fmt::format("com.velmora.zolt-{}", ::getuid());

  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(resolve_runtime_folder(env_of({}), base.path()).error(),
            fmt::format("{} is open to other users", folder.string()));

  fs::remove(folder);
  testkit::TempDir elsewhere;
  fs::create_directory_symlink(elsewhere.path(), folder);
  EXPECT_EQ(resolve_runtime_folder(env_of({}), base.path()).error(),
            fmt::format("{} is not a folder", folder.string()));
}

}  // namespace
}  // namespace zolt::platform
