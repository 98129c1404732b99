#include <cstdlib>
#include <system_error>

#include <fmt/format.h>
#include <zolt/platform/paths.hpp>

namespace zolt::platform {
namespace {

namespace fs = std::filesystem;

// The XDG rule: a variable that is unset, empty or relative is ignored in favour of the default
// under HOME.
std::expected<fs::path, std::string> base_dir(const EnvLookup& env, const char* variable,
                                              const char* home_relative_default) {
  if (const char* value = env(variable); value != nullptr && fs::path(value).is_absolute()) {
    return fs::path(value);
  }
  const char* home = env("HOME");
  if (home == nullptr || !fs::path(home).is_absolute()) {
    return std::unexpected(
        fmt::format("cannot find the folder for Dovra's files: set {} or HOME", variable));
  }
  return fs::path(home) / home_relative_default;
}

}  // namespace

std::expected<AppPaths, std::string> resolve_app_paths(const EnvLookup& env) {
  auto data_home = base_dir(env, "XDG_DATA_HOME", ".local/share");
  if (!data_home) return std::unexpected(data_home.error());
  auto state_home = base_dir(env, "XDG_STATE_HOME", ".local/state");
  if (!state_home) return std::unexpected(state_home.error());

  AppPaths paths;
  paths.data_dir = *data_home / kAppIdentifier;
  paths.log_dir = *state_home / kAppIdentifier / "logs";
  paths.database = paths.data_dir / kDatabaseFileName;
  return paths;
}

std::expected<AppPaths, std::string> resolve_app_paths() {
  return resolve_app_paths([](const char* name) { return std::getenv(name); });
}

std::expected<void, std::string> create_app_folders(const AppPaths& paths) {
  for (const fs::path& dir : {paths.data_dir, paths.log_dir}) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (error) return std::unexpected(fmt::format("cannot create {}: {}", dir.string(), error.message()));
  }
  return {};
}

}  // namespace zolt::platform
