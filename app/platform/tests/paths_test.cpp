#include <map>
#include <string>

#include <gtest/gtest.h>
#include <zolt/platform/paths.hpp>
#include <zolt/testkit/temp_dir.hpp>

#include "env_of.hpp"

namespace zolt::platform {
namespace {

TEST(AppPaths, ResolvesFromXdgVariablesOrHome) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* data_dir;
    const char* log_dir;
  };
  for (const auto& c : std::initializer_list<Case>{
           {{{"XDG_DATA_HOME", "/x/data"}, {"XDG_STATE_HOME", "/x/state"}, {"HOME", "/h"}},
            "/x/data/com.velmora.zolt", "/x/state/com.velmora.zolt/logs"},
           {{{"HOME", "/h"}}, "/h/.local/share/com.velmora.zolt",
            "/h/.local/state/com.velmora.zolt/logs"},
           // Relative and empty values are ignored, as the base-directory rules say.
           {{{"XDG_DATA_HOME", "rel"}, {"XDG_STATE_HOME", ""}, {"HOME", "/h"}},
            "/h/.local/share/com.velmora.zolt", "/h/.local/state/com.velmora.zolt/logs"},
       }) {
    auto paths = resolve_app_paths(env_of(c.env));
    ASSERT_TRUE(paths.has_value()) << paths.error();
    EXPECT_EQ(paths->data_dir, c.data_dir);
    EXPECT_EQ(paths->log_dir, c.log_dir);
    EXPECT_EQ(paths->database, std::filesystem::path(c.data_dir) / "zolt.db");
  }
}

TEST(AppPaths, FailsWithoutAnyAbsoluteBase) {
  auto paths = resolve_app_paths(env_of({{"HOME", "relative"}}));
  ASSERT_FALSE(paths.has_value());
  EXPECT_EQ(paths.error(), "cannot find the folder for Dovra's files: set XDG_DATA_HOME or HOME");
}

TEST(AppPaths, CreatesBothFoldersWithParents) {
  testkit::TempDir root;
  auto paths = resolve_app_paths(env_of({{"HOME", root.path().string()}}));
  ASSERT_TRUE(paths.has_value());
  ASSERT_TRUE(create_app_folders(*paths).has_value());
  EXPECT_TRUE(std::filesystem::is_directory(paths->data_dir));
  EXPECT_TRUE(std::filesystem::is_directory(paths->log_dir));
  // A second run finds them in place.
  EXPECT_TRUE(create_app_folders(*paths).has_value());
}

}  // namespace
}  // namespace zolt::platform
