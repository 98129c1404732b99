// Runs the built dovra executable the way a user's session would, in temporary folders.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <zolt/testkit/temp_dir.hpp>

namespace {

struct Run {
  int exit_code;
  std::string output;
};

Run run(const std::string& command) {
  Run result{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 256> buffer;
  while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) result.output += buffer.data();
  int status = pclose(pipe);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(DovraE2e, CreatesItsFoldersAndReportsVersions) {
  zolt::testkit::TempDir home;
  auto data = home / "data";
  auto state = home / "state";
  auto result = run("env -i HOME=" + home.path().string() + " XDG_DATA_HOME=" + data.string() +
                    " XDG_STATE_HOME=" + state.string() + " " DOVRA_BINARY);

  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(result.output,
            "Dovra " ZOLT_VERSION "\n"
            "data folder: " + (data / "com.velmora.zolt").string() + "\n" +
            "log folder: " + (state / "com.velmora.zolt/logs").string() + "\n" +
            "SQLCipher 4.5.5 community (SQLite 3.42.0)\n");
  EXPECT_TRUE(std::filesystem::is_directory(data / "com.velmora.zolt"));
  EXPECT_TRUE(std::filesystem::is_directory(state / "com.velmora.zolt/logs"));
}

TEST(DovraE2e, RefusesToStartWithoutAHome) {
  auto result = run("env -i " DOVRA_BINARY " 2>&1");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.output,
            "Dovra cannot start: cannot find the folder for Dovra's files: set XDG_DATA_HOME or "
            "HOME\n");
}

}  // namespace
