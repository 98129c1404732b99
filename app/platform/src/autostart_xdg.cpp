#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <zolt/platform/autostart.hpp>

#include "desktop_entry.hpp"
#include "xdg_env.hpp"

namespace zolt::platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kEntryName = "Dovra";

std::unexpected<std::string> failure(std::string_view what, const fs::path& path,
                                     const std::error_code& error) {
  return std::unexpected(fmt::format("cannot {} {}: {}", what, path.string(), error.message()));
}

// Written beside the entry and renamed over it, so a desktop reading the folder never sees half
// an entry.
std::expected<void, std::string> write_file_atomically(const fs::path& path,
                                                       std::string_view text) {
  const fs::path temporary = fs::path(path).concat(fmt::format(".{}.tmp", ::getpid()));
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
      std::error_code ignored;
      fs::remove(temporary, ignored);
      return failure("write", temporary, std::make_error_code(std::errc::io_error));
    }
  }
  std::error_code error;
  fs::rename(temporary, path, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return failure("write", path, error);
  }
  return {};
}

class XdgAutostart final : public Autostart {
 public:
  XdgAutostart(EnvLookup env, fs::path program)
      : env_(std::move(env)), program_(std::move(program)) {}

  std::expected<void, std::string> enable() override {
    if (program_.empty())
      return std::unexpected(std::string("cannot find this program's own path"));
    auto file = entry_file();
    if (!file) return std::unexpected(file.error());
    std::error_code error;
    fs::create_directories(file->parent_path(), error);
    if (error) return failure("create", file->parent_path(), error);
    return write_file_atomically(
        *file, desktop_entry_text(kEntryName, desktop_exec_value(program_, kAutostartArgument)));
  }

  std::expected<void, std::string> disable() override {
    auto file = entry_file();
    if (!file) return std::unexpected(file.error());
    std::error_code error;
    fs::remove(*file, error);  // a missing entry is already what we want
    if (error) return failure("remove", *file, error);
    return {};
  }

  std::expected<bool, std::string> is_enabled() const override {
    auto file = entry_file();
    if (!file) return std::unexpected(file.error());
    std::error_code error;
    if (!fs::exists(*file, error)) {
      if (error) return failure("read", *file, error);
      return false;
    }
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) return failure("read", *file, std::make_error_code(std::errc::io_error));
    return !desktop_entry_switched_off(text.view());
  }

 private:
  std::expected<fs::path, std::string> entry_file() const {
    fs::path config;
    if (auto xdg = absolute_variable(env_, "XDG_CONFIG_HOME")) {
      config = *xdg;
    } else if (auto home = absolute_variable(env_, "HOME")) {
      config = *home / ".config";
    } else {
      return std::unexpected(std::string(
          "cannot find the folder for the start-at-login entry: set XDG_CONFIG_HOME or HOME"));
    }
    return config / "autostart" / fmt::format("{}.desktop", kAppIdentifier);
  }

  EnvLookup env_;
  fs::path program_;
};

}  // namespace

std::unique_ptr<Autostart> make_autostart(EnvLookup env, fs::path program) {
  return std::make_unique<XdgAutostart>(std::move(env), std::move(program));
}

std::unique_ptr<Autostart> make_autostart() {
  std::error_code error;
  fs::path program = fs::read_symlink("/proc/self/exe", error);  // empty on failure
  return make_autostart([](const char* name) { return std::getenv(name); }, std::move(program));
}

}  // namespace zolt::platform
