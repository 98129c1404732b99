#pragma once
// Start at login: the registration that starts the program with `--autostart` when the user
// logs in. On Linux an XDG autostart entry in the user's configuration folder.
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <zolt/platform/paths.hpp>

namespace zolt::platform {

inline constexpr std::string_view kAutostartArgument = "--autostart";

class Autostart {
 public:
  virtual ~Autostart() = default;
  virtual std::expected<void, std::string> enable() = 0;
  virtual std::expected<void, std::string> disable() = 0;
  virtual std::expected<bool, std::string> is_enabled() const = 0;
};

// The XDG autostart entry `<config>/autostart/com.velmora.zolt.desktop`, where <config> is
// XDG_CONFIG_HOME or else HOME/.config, starting `program` with kAutostartArgument. Each call
// reads the folder afresh; without an absolute XDG_CONFIG_HOME or HOME every call fails.
std::unique_ptr<Autostart> make_autostart(EnvLookup env, std::filesystem::path program);
// For this program (its own executable) and the process environment.
std::unique_ptr<Autostart> make_autostart();

}  // namespace zolt::platform
