#pragma once
// The constant description of the application that the desktop shell is started with: identity,
// the one main window and its web view, the content security policy, build and bundle settings,
// the updater's settings, the embedded front end and the shell's permission table. Built once
// per process and read-only after that; nothing in it is read from a file at run time.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <zolt/app/content_security_policy.hpp>
#include <zolt/app/embedded_assets.hpp>
#include <zolt/app/permissions.hpp>
#include <zolt/app/semantic_version.hpp>

namespace zolt::app {

// The shell's IPC endpoint in its two forms: its own URL scheme, and the loopback HTTP origin
// under which it carries IPC where the web view cannot register a scheme.
inline constexpr std::string_view kIpcScheme = "zolt-ipc:";
inline constexpr std::string_view kIpcLoopbackOrigin = "http://zolt-ipc.localhost";

struct Identity {
  std::string product_name;  // window title, the name users see
  std::string main_binary_name;
  std::string version;
  std::string identifier;  // names the data folder, log folder and credential-store service
};

struct PackageInfo {
  std::string name;
  SemanticVersion version;
  std::string description;
  std::string package_name;
};

struct WindowSize {
  int width = 0;
  int height = 0;
};

struct WindowConfig {
  std::string label;  // how back end and front end address the window
  bool create_at_start;
  std::string page;  // key of the embedded file the window loads, without the leading "/"
  std::string title;
  WindowSize size;
  std::optional<WindowSize> min_size;
  std::optional<WindowSize> max_size;
  bool centered;  // no position given
  bool visible;   // created hidden; shown once the front end reports its first frame
  bool resizable;
  bool maximizable;
  bool minimizable;
  bool closable;
  bool fullscreen;
  bool maximized;
  bool focus;
  bool focusable;
  bool decorations;
  bool shadow;
  bool transparent;
  bool always_on_top;
  bool always_on_bottom;
  bool skip_taskbar;
  bool content_protected;
  bool follows_system_theme;
  bool drag_drop;
  bool zoom_hotkeys;
  bool browser_extensions;
  bool https_scheme;
  bool incognito;
  bool scripts_disabled;
  std::string additional_browser_args;  // passed to the embedded browser as they stand
};

struct BuildConfig {
  std::string dev_url;        // the front end's development server; never used by a release
  std::string frontend_dist;  // the built front end the embedded files come from
};

struct BundleConfig {
  std::vector<std::string> icons;
};

struct UpdaterConfig {
  std::vector<std::string> endpoints;
  std::string pubkey;  // base64 of a minisign public key file
};

struct AppContext {
  Identity identity;
  PackageInfo package;
  std::vector<WindowConfig> windows;  // exactly one: "main"; extra windows are made at run time
  ContentSecurityPolicy security;
  BuildConfig build;
  BundleConfig bundle;
  UpdaterConfig updater;
  std::reference_wrapper<const FrontEndFiles> files;
  PermissionTable permissions;
};

AppContext buildAppContext();

}  // namespace zolt::app
