#pragma once
// Where Dovra keeps its files. On Linux the folders follow the XDG base directories, so tests
// and a second profile can move them with XDG_DATA_HOME and XDG_STATE_HOME.
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace zolt::platform {

inline constexpr std::string_view kAppIdentifier = "com.velmora.zolt";
inline constexpr std::string_view kDatabaseFileName = "zolt.db";

struct AppPaths {
  std::filesystem::path data_dir;  // database, backups, crash reports, models, scripts
  std::filesystem::path log_dir;   // daily log files
  std::filesystem::path database;  // data_dir / zolt.db
};

// Reads an environment variable; null when unset.
using EnvLookup = std::function<const char*(const char*)>;

// Resolves the folders from the environment without touching the disk. Fails with a sentence
// when neither the XDG variable nor HOME gives an absolute folder.
std::expected<AppPaths, std::string> resolve_app_paths(const EnvLookup& env);
std::expected<AppPaths, std::string> resolve_app_paths();  // from the process environment

// Creates the data and log folders with every missing parent.
std::expected<void, std::string> create_app_folders(const AppPaths& paths);

}  // namespace zolt::platform
