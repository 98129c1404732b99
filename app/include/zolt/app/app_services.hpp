#pragma once
// What every start registers for the commands beside the state objects, locked or not: the
// shell, the credential store, the clock, the version text and the three paths. The start-at-login
// manager is registered by the program entry as a `platform::Autostart`.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <zolt/app/shell.hpp>
#include <zolt/core/clock.hpp>
#include <zolt/platform/paths.hpp>
#include <zolt/vault/credential_store.hpp>

namespace zolt::app {

inline constexpr std::string_view kAppTarget = "zolt_app_lib";

struct AppServices {
  Shell& shell;  // window operations from the main thread only
  std::shared_ptr<vault::CredentialStore> credentials;
  Clock& clock;
  std::string version;  // the package version, major.minor.patch
  platform::AppPaths paths;
};

// The crash folder inside the data folder.
inline std::filesystem::path crash_folder(const std::filesystem::path& data_dir) {
  return data_dir / "crashes";
}

}  // namespace zolt::app
