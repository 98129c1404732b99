#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <zolt/platform/autostart.hpp>
#include <zolt/testkit/temp_dir.hpp>

#include "env_of.hpp"

namespace zolt::platform {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string exec_line(const std::string& entry) {
  const auto start = entry.find("\nExec=");
  if (start == std::string::npos) return {};
  return entry.substr(start + 1, entry.find('\n', start + 1) - start - 1);
}

TEST(Autostart, EnableWritesEntryAndDisableRemovesIt) {
  testkit::TempDir home;
  auto autostart = make_autostart(env_of({{"HOME", home.path().string()}}), "/opt/dovra/dovra");
  const fs::path entry = home / ".config/autostart/com.velmora.zolt.desktop";

  EXPECT_EQ(autostart->is_enabled(), false);
  ASSERT_TRUE(autostart->enable().has_value());
  EXPECT_EQ(autostart->is_enabled(), true);
  const std::string text = read_file(entry);
  EXPECT_TRUE(text.starts_with("[Desktop Entry]\nType=Application\n")) << text;
  EXPECT_EQ(exec_line(text), R"(Exec="/opt/dovra/dovra" "--autostart")");

  // Enabling again rewrites the entry in place; disabling twice is not an error.
  ASSERT_TRUE(autostart->enable().has_value());
  EXPECT_EQ(fs::directory_iterator(entry.parent_path())->path(), entry);
  ASSERT_TRUE(autostart->disable().has_value());
  EXPECT_FALSE(fs::exists(entry));
  EXPECT_EQ(autostart->is_enabled(), false);
  EXPECT_TRUE(autostart->disable().has_value());
}

TEST(Autostart, ConfigFolderComesFromXdgConfigHomeBeforeHome) {
  testkit::TempDir home;
  testkit::TempDir config;
  auto autostart = make_autostart(
      env_of({{"HOME", home.path().string()}, {"XDG_CONFIG_HOME", config.path().string()}}),
      "/usr/bin/dovra");
  ASSERT_TRUE(autostart->enable().has_value());
  EXPECT_TRUE(fs::exists(config / "autostart/com.velmora.zolt.desktop"));
  EXPECT_FALSE(fs::exists(home / ".config"));

  // A relative XDG_CONFIG_HOME is ignored in favour of HOME.
  auto relative = make_autostart(
      env_of({{"HOME", home.path().string()}, {"XDG_CONFIG_HOME", "config"}}), "/usr/bin/dovra");
  ASSERT_TRUE(relative->enable().has_value());
  EXPECT_TRUE(fs::exists(home / ".config/autostart/com.velmora.zolt.desktop"));
}

TEST(Autostart, ProgramPathIsQuotedForTheExecKey) {
  struct Case {
    const char* program;
    const char* exec;
  };
  // Quoting escapes " ` $ \, then the file format doubles every backslash; % becomes %%.
  for (const auto& c : std::initializer_list<Case>{
           {"/home/a b/dovra", R"(Exec="/home/a b/dovra" "--autostart")"},
           {"/x/\"q\"/dovra", R"(Exec="/x/\\"q\\"/dovra" "--autostart")"},
           {"/x/$HOME`id`/dovra", R"(Exec="/x/\\$HOME\\`id\\`/dovra" "--autostart")"},
           {"/x/back\\slash", R"(Exec="/x/back\\\\slash" "--autostart")"},
           {"/x/100%u", R"(Exec="/x/100%%u" "--autostart")"},
           {"/x/new\nline", R"(Exec="/x/new\nline" "--autostart")"},
       }) {
    testkit::TempDir home;
    auto autostart = make_autostart(env_of({{"HOME", home.path().string()}}), c.program);
    ASSERT_TRUE(autostart->enable().has_value());
    EXPECT_EQ(exec_line(read_file(home / ".config/autostart/com.velmora.zolt.desktop")), c.exec)
        << c.program;
  }
}

TEST(Autostart, EntrySwitchedOffByTheDesktopCountsAsDisabled) {
  for (const char* line : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
    testkit::TempDir home;
    auto autostart = make_autostart(env_of({{"HOME", home.path().string()}}), "/usr/bin/dovra");
    ASSERT_TRUE(autostart->enable().has_value());
    std::ofstream(home / ".config/autostart/com.velmora.zolt.desktop", std::ios::app)
        << line << "\n";
    EXPECT_EQ(autostart->is_enabled(), false) << line;
    // Enabling again replaces the switched-off entry.
    ASSERT_TRUE(autostart->enable().has_value());
    EXPECT_EQ(autostart->is_enabled(), true) << line;
  }
}

TEST(Autostart, FailsWithTheReason) {
  auto homeless = make_autostart(env_of({}), "/usr/bin/dovra");
  const std::string no_folder =
      "cannot find the folder for the start-at-login entry: set XDG_CONFIG_HOME or HOME";
  EXPECT_EQ(homeless->enable().error(), no_folder);
  EXPECT_EQ(homeless->disable().error(), no_folder);
  EXPECT_EQ(homeless->is_enabled().error(), no_folder);

  // The configuration folder is a file: the entry's folder cannot be created.
  testkit::TempDir home;
  std::ofstream(home / ".config") << "not a folder";
  auto blocked = make_autostart(env_of({{"HOME", home.path().string()}}), "/usr/bin/dovra");
  auto enabled = blocked->enable();
  ASSERT_FALSE(enabled.has_value());
  EXPECT_TRUE(enabled.error().starts_with("cannot create ")) << enabled.error();
}

TEST(Autostart, DefaultRegistrationRunsThisProgram) {
  testkit::TempDir config;
  const char* previous = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = previous ? previous : "";
  ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  auto autostart = make_autostart();
  const bool enabled = autostart->enable().has_value();
  previous ? ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
  ASSERT_TRUE(enabled);
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(exec_line(read_file(config / "autostart/com.velmora.zolt.desktop")),
            fmt::format("Exec=\"{}\" \"--autostart\"", self));
}

}  // namespace
}  // namespace zolt::platform
