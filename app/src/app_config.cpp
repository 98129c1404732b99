#include <zolt/app/app_config.hpp>
#include <zolt/platform/paths.hpp>

#ifndef ZOLT_UPDATE_HOST
#error "the build names the update host (ZOLT_UPDATE_HOST)"
#endif
#ifndef ZOLT_UPDATE_PUBKEY
#error "the build names the updater's public key (ZOLT_UPDATE_PUBKEY)"
#endif

namespace zolt::app {

namespace {

constexpr std::string_view kVersion = "0.2.5";

WindowConfig main_window() {
  return WindowConfig{
      .label = "main",
      .create_at_start = true,
      .page = "index.html",
      .title = "Dovra",
      .size = {1280, 800},
      .min_size = WindowSize{960, 620},
      .max_size = std::nullopt,
      .centered = true,
      .visible = false,
      .resizable = true,
      .maximizable = true,
      .minimizable = true,
      .closable = true,
      .fullscreen = false,
      .maximized = false,
      .focus = true,
      .focusable = true,
      .decorations = true,
      .shadow = true,
      .transparent = false,
      .always_on_top = false,
      .always_on_bottom = false,
      .skip_taskbar = false,
      .content_protected = false,
      .follows_system_theme = true,
      .drag_drop = true,
      .zoom_hotkeys = false,
      .browser_extensions = false,
      .https_scheme = false,
      .incognito = false,
      .scripts_disabled = false,
      .additional_browser_args =
          "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection --disable-gpu "
          "--disable-background-networking --disable-component-update "
          "--renderer-process-limit=1",
  };
}

ContentSecurityPolicy security_policy() {
  return {{
      {"default-src", {"'self'"}},
      {"script-src", {"'self'"}},
      {"style-src", {"'self'", "'unsafe-inline'"}},
      {"img-src", {"'self'", "data:"}},
      {"font-src", {"'self'"}},
      {"connect-src", {std::string(kIpcScheme), std::string(kIpcLoopbackOrigin)}},
      {"object-src", {"'none'"}},
      {"base-uri", {"'none'"}},
      {"frame-ancestors", {"'none'"}},
  }};
}

}  // namespace

AppContext buildAppContext() {
  return AppContext{
      .identity = {.product_name = "Dovra",
                   .main_binary_name = "dovra",
                   .version = std::string(kVersion),
                   .identifier = std::string(platform::kAppIdentifier)},
      .package = {.name = "Dovra",
                  .version = SemanticVersion::parse(kVersion).value(),
                  .description = "Zolt desktop shell: window, tray, IPC commands.",
                  .package_name = "zolt-app"},
      .windows = {main_window()},
      .security = security_policy(),
      .build = {.dev_url = "http://127.0.0.1:1420/", .frontend_dist = "../dist"},
      .bundle = {.icons = {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png",
                           "icons/icon.icns", "icons/icon.ico"}},
      .updater = {.endpoints = {"https://" ZOLT_UPDATE_HOST "/stable/latest.json"},
                  .pubkey = ZOLT_UPDATE_PUBKEY},
      .files = FrontEndFiles::embedded(),
      .permissions = build_permission_table(),
  };
}

}  // namespace zolt::app
