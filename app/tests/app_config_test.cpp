#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>
#include <zolt/app/app_config.hpp>

namespace {

using namespace zolt::app;

std::string base64_decode(const std::string& text) {
  std::string out(text.size(), '\0');
  int size = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                             reinterpret_cast<const unsigned char*>(text.data()),
                             static_cast<int>(text.size()));
  if (size < 0) return {};
  out.resize(size - std::count(text.end() - 2, text.end(), '='));
  return out;
}

TEST(AppConfig, IdentityAndPackage) {
  AppContext context = buildAppContext();
  EXPECT_EQ(context.identity.product_name, "Dovra");
  EXPECT_EQ(context.identity.main_binary_name, "dovra");
  EXPECT_EQ(context.identity.version, "0.2.5");
  EXPECT_EQ(context.identity.identifier, "com.velmora.zolt");
  EXPECT_EQ(context.package.name, "Dovra");
  EXPECT_EQ(context.package.version, (SemanticVersion{0, 2, 5}));
  EXPECT_EQ(context.package.description, "Zolt desktop shell: window, tray, IPC commands.");
  EXPECT_EQ(context.package.package_name, "zolt-app");
}

TEST(AppConfig, OneHiddenMainWindow) {
  AppContext context = buildAppContext();
  ASSERT_EQ(context.windows.size(), 1u);
  const WindowConfig& w = context.windows.front();
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.page, "index.html");
  EXPECT_EQ(w.title, "Dovra");
  EXPECT_EQ(w.size.width, 1280);
  EXPECT_EQ(w.size.height, 800);
  ASSERT_TRUE(w.min_size);
  EXPECT_EQ(w.min_size->width, 960);
  EXPECT_EQ(w.min_size->height, 620);
  EXPECT_FALSE(w.max_size);

  struct Flag {
    const char* name;
    bool value;
    bool want;
  };
  for (auto [name, value, want] : std::vector<Flag>{
           {"create_at_start", w.create_at_start, true},
           {"centered", w.centered, true},
           {"visible", w.visible, false},
           {"resizable", w.resizable, true},
           {"maximizable", w.maximizable, true},
           {"minimizable", w.minimizable, true},
           {"closable", w.closable, true},
           {"fullscreen", w.fullscreen, false},
           {"maximized", w.maximized, false},
           {"focus", w.focus, true},
           {"focusable", w.focusable, true},
           {"decorations", w.decorations, true},
           {"shadow", w.shadow, true},
           {"transparent", w.transparent, false},
           {"always_on_top", w.always_on_top, false},
           {"always_on_bottom", w.always_on_bottom, false},
           {"skip_taskbar", w.skip_taskbar, false},
           {"content_protected", w.content_protected, false},
           {"follows_system_theme", w.follows_system_theme, true},
           {"drag_drop", w.drag_drop, true},
           {"zoom_hotkeys", w.zoom_hotkeys, false},
           {"browser_extensions", w.browser_extensions, false},
           {"https_scheme", w.https_scheme, false},
           {"incognito", w.incognito, false},
           {"scripts_disabled", w.scripts_disabled, false},
       }) {
    EXPECT_EQ(value, want) << name;
  }

  EXPECT_EQ(w.additional_browser_args,
            "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection --disable-gpu "
            "--disable-background-networking --disable-component-update "
            "--renderer-process-limit=1");
  EXPECT_EQ(w.additional_browser_args.size(), 162u);
}

TEST(AppConfig, ContentSecurityPolicy) {
  EXPECT_EQ(buildAppContext().security.text(),
            "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
            "img-src 'self' data:; font-src 'self'; "
            "connect-src zolt-ipc: http://zolt-ipc.localhost; "
            "object-src 'none'; base-uri 'none'; frame-ancestors 'none'");
}

TEST(AppConfig, BuildBundleAndUpdater) {
  AppContext context = buildAppContext();
  EXPECT_EQ(context.build.dev_url, "http://127.0.0.1:1420/");
  EXPECT_EQ(context.build.frontend_dist, "../dist");
  EXPECT_EQ(context.bundle.icons, (std::vector<std::string>{"icons/32x32.png", "icons/128x128.png",
                                                            "icons/128x128@2x.png",
                                                            "icons/icon.icns", "icons/icon.ico"}));

  ASSERT_EQ(context.updater.endpoints.size(), 1u);
  EXPECT_TRUE(std::regex_match(context.updater.endpoints.front(),
                               std::regex(R"(https://[a-z0-9.-]+/stable/latest\.json)")))
      << context.updater.endpoints.front();

  // A minisign public key file: a comment line naming the key id, then "Ed", the 8-byte key id
  // and the 32-byte Ed25519 key in base64.
  ASSERT_EQ(context.updater.pubkey.size(), 152u);
  std::string file = base64_decode(context.updater.pubkey);
  std::smatch match;
  ASSERT_TRUE(std::regex_match(
      file, match,
      std::regex("untrusted comment: minisign public key [0-9A-F]{16}\n([A-Za-z0-9+/=]{56})\n")))
      << file;
  std::string key = base64_decode(match[1].str());
  EXPECT_EQ(key.size(), 42u);
  EXPECT_TRUE(key.starts_with("Ed"));
}

TEST(AppConfig, CarriesTheEmbeddedFilesAndThePermissionTable) {
  AppContext context = buildAppContext();
  EXPECT_EQ(&context.files.get(), &FrontEndFiles::embedded());
  EXPECT_EQ(context.permissions, build_permission_table());
}

TEST(SemanticVersion, Parse) {
  struct Case {
    const char* text;
    std::optional<SemanticVersion> want;
  };
  for (const auto& c : std::vector<Case>{
           {"0.2.5", SemanticVersion{0, 2, 5}},
           {"10.0.12", SemanticVersion{10, 0, 12}},
           {"0.0.0", SemanticVersion{0, 0, 0}},
           {"0.2", std::nullopt},
           {"0.2.5.1", std::nullopt},
           {"0.02.5", std::nullopt},
           {"v0.2.5", std::nullopt},
           {"0.2.5-beta", std::nullopt},
           {"0..5", std::nullopt},
           {"", std::nullopt},
           {"-1.2.3", std::nullopt},
       }) {
    EXPECT_EQ(SemanticVersion::parse(c.text), c.want) << c.text;
  }
  EXPECT_LT((SemanticVersion{0, 2, 5}), (SemanticVersion{0, 10, 0}));
  EXPECT_LT((SemanticVersion{0, 2, 5}), (SemanticVersion{1, 0, 0}));
}

}  // namespace
