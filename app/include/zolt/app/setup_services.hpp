#pragma once
// The outside services the start-up routine works with, replaceable so that tests run it against
// a folder of their own, a private log pipeline, an in-memory credential store and a fake clock.
#include <boost/asio/any_io_executor.hpp>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <zolt/app/setup.hpp>
#include <zolt/core/clock.hpp>
#include <zolt/log/pipeline.hpp>
#include <zolt/platform/paths.hpp>
#include <zolt/store/file_encryption_undo.hpp>
#include <zolt/vault/credential_store.hpp>

namespace zolt::app {

struct SetupServices {
  platform::EnvLookup env;  // where the folders are resolved from
  std::function<std::expected<log::LogGuard, std::string>(const std::filesystem::path& log_dir)>
      start_logging;
  std::function<void(std::filesystem::path crash_dir, std::string version)> install_crash_hook;
  std::shared_ptr<vault::CredentialStore> credentials;
  std::shared_ptr<store::FileEncryption> file_encryption;
  Clock* clock = nullptr;  // must outlive the process's use of the state objects
  std::string version;     // the package version text
};

// The program's: the process environment, the process-wide log pipeline and crash hook, the
// desktop's Secret Service, the system clock.
SetupServices program_setup_services();

// app_setup with its services given.
std::expected<void, std::string> app_setup(Shell& shell, StateRegistry& states,
                                           boost::asio::any_io_executor runtime,
                                           SetupCapture capture, SetupServices services);

}  // namespace zolt::app
