// Serving the front end: the real embedded build for digests, types and routes, and a small
// table of our own for the fallback chain and the failures.
#include <brotli/encode.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>
#include <zolt/app/app_config.hpp>
#include <zolt/app/asset_server.hpp>

namespace {

using namespace zolt::app;

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string sha256_source(std::string_view text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  std::string base64(64, '\0');
  base64.resize(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(base64.data()), digest, length));
  return "'sha256-" + base64 + "'";
}

std::vector<std::string> split(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = text.find(separator, start)) != std::string_view::npos;
       start = end + separator.size()) {
    parts.emplace_back(text.substr(start, end - start));
  }
  parts.emplace_back(text.substr(start));
  return parts;
}

const ContentSecurityPolicy& app_policy() {
  static const ContentSecurityPolicy policy = buildAppContext().security;
  return policy;
}

const FrontEndFiles& front_end() { return FrontEndFiles::embedded(); }

TEST(EmbeddedFrontEnd, PageCarriesTheDigestOfEveryScriptAndOfItsInlineScript) {
  AssetResponse page = serve(front_end(), app_policy(), "/");
  ASSERT_EQ(page.status, 200);
  EXPECT_EQ(page.content_type, "text/html");
  EXPECT_EQ(page.body, front_end().get("/index.html"));
  EXPECT_TRUE(page.misses.empty());
  ASSERT_TRUE(page.content_security_policy);

  std::multiset<std::string> want = {"'self'"};
  for (const auto& file : front_end().keys()) {
    if (file.key.ends_with(".js")) want.insert(sha256_source(*front_end().get(file.key)));
  }
  size_t open = page.body.find("<script>");
  size_t close = page.body.find("</script>");
  ASSERT_NE(open, std::string::npos) << "the page has an inline pre-paint script";
  std::string inline_script = page.body.substr(open + 8, close - open - 8);
  EXPECT_NE(inline_script.find("zolt.theme"), std::string::npos);
  want.insert(sha256_source(inline_script));

  auto served = split(*page.content_security_policy, "; ");
  auto configured = split(app_policy().text(), "; ");
  ASSERT_EQ(served.size(), configured.size());
  for (size_t i = 0; i < served.size(); ++i) {
    if (!configured[i].starts_with("script-src ")) {
      EXPECT_EQ(served[i], configured[i]);
      continue;
    }
    auto sources = split(served[i], " ");
    EXPECT_EQ(sources.front(), "script-src");
    EXPECT_EQ(std::multiset<std::string>(sources.begin() + 1, sources.end()), want);
  }
}

TEST(EmbeddedFrontEnd, EveryFileIsServedWithItsTypeAndOnlyPagesGetAPolicy) {
  const std::vector<std::pair<std::string, std::string>> kTypes = {{".html", "text/html"},
                                                                   {".js", "text/javascript"},
                                                                   {".css", "text/css"},
                                                                   {".woff2", "font/woff2"},
                                                                   {".woff", "font/woff"}};
  std::set<std::string> extensions_seen;
  for (const auto& file : front_end().keys()) {
    AssetResponse response = serve(front_end(), app_policy(), file.key);
    ASSERT_EQ(response.status, 200) << file.key;
    EXPECT_EQ(response.body, front_end().get(file.key)) << file.key;
    EXPECT_TRUE(response.misses.empty()) << file.key;
    EXPECT_EQ(response.content_security_policy.has_value(), file.key.ends_with(".html"))
        << file.key;
    for (const auto& [extension, type] : kTypes) {
      if (file.key.ends_with(extension)) {
        EXPECT_EQ(response.content_type, type) << file.key;
        extensions_seen.insert(extension);
        break;
      }
    }
  }
  for (auto extension : {".html", ".js", ".css", ".woff2"}) {
    EXPECT_TRUE(extensions_seen.contains(extension)) << "no " << extension << " in the build";
  }
}

TEST(EmbeddedFrontEnd, UnknownRouteShowsThePageAfterThreeMisses) {
  AssetResponse response = serve(front_end(), app_policy(), "/settings");
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, front_end().get("/index.html"));
  EXPECT_TRUE(response.content_security_policy);
  EXPECT_EQ(response.misses,
            (std::vector<std::string>{"/settings", "/settings.html", "/settings/index.html"}));
}

TEST(EmbeddedFrontEndIntegration, TableHoldsExactlyTheBuiltFiles) {
  const std::filesystem::path dist = std::filesystem::path(ZOLT_UI_DIR) / "dist";
  std::set<std::string> on_disk;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dist)) {
    if (!entry.is_regular_file()) continue;
    std::string key = "/" + entry.path().lexically_relative(dist).generic_string();
    on_disk.insert(key);
    EXPECT_EQ(front_end().get(key), read_file(entry.path())) << key;
  }
  std::set<std::string> embedded;
  for (const auto& file : front_end().keys()) embedded.emplace(file.key);
  EXPECT_EQ(embedded, on_disk);
}

using Site = std::vector<std::pair<std::string, std::string>>;  // key, body

// A table of our own: keys and bodies, compressed here, with made-up digests.
class FixtureFiles {
 public:
  explicit FixtureFiles(Site files) : entries_(std::move(files)) {
    for (auto& [key, body] : entries_) body = compress(body);
    for (const auto& [key, stream] : entries_) {
      files_.push_back(
          {key, {reinterpret_cast<const unsigned char*>(stream.data()), stream.size()}});
    }
  }

  // Cuts the key's stream short (Brotli carries no checksum, so a flipped byte may still decode).
  void truncate(std::string_view key) {
    for (auto& [name, stream] : entries_) {
      if (name == key) stream.pop_back();
    }
  }

  FrontEndFiles table() const { return FrontEndFiles({files_, kScripts, kPages}); }

 private:
  static std::string compress(const std::string& body) {
    std::string out(BrotliEncoderMaxCompressedSize(body.size()) + 16, '\0');
    size_t size = out.size();
    BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                          body.size(), reinterpret_cast<const uint8_t*>(body.data()), &size,
                          reinterpret_cast<uint8_t*>(out.data()));
    out.resize(size);
    return out;
  }

  static constexpr std::string_view kScripts[] = {"'sha256-script'"};
  static constexpr std::string_view kDocsInline[] = {"'sha256-docs-inline'"};
  static constexpr PageScriptHashes kPages[] = {{"/docs/index.html", kDocsInline}};

  Site entries_;  // key, Brotli stream
  std::vector<EmbeddedFile> files_;
};

const Site kSite = {
    {"/index.html", "<p>app</p>"},
    {"/about.html", "<p>about</p>"},
    {"/docs/index.html", "<p>docs</p>"},
    {"/app.js", "run()"},
    {"/font.bin", std::string("wOF2\0\1", 6)},
};

TEST(AssetServer, FallbackChain) {
  struct Case {
    const char* path;
    const char* body;
    std::vector<std::string> misses;
  };
  const std::vector<std::string> kRouteMisses = {"/x/y", "/x/y.html", "/x/y/index.html"};
  const std::vector<Case> kCases = {
      {"", "<p>app</p>", {}},
      {"/", "<p>app</p>", {}},
      {"/index.html", "<p>app</p>", {}},
      {"/about", "<p>about</p>", {"/about"}},
      {"/docs", "<p>docs</p>", {"/docs", "/docs.html"}},
      {"/docs/", "<p>docs</p>", {"/docs", "/docs/.html"}},
      {"\\docs\\index.html", "<p>docs</p>", {}},
      {"//app.js", "run()", {}},
      {"/APP.JS", "<p>app</p>", {"/APP.JS", "/APP.JS.html", "/APP.JS/index.html"}},
      {"/x/y", "<p>app</p>", kRouteMisses},
      {"/x\\y", "<p>app</p>", kRouteMisses},
      {"/../app.js", "<p>app</p>", {"/../app.js", "/../app.js.html", "/../app.js/index.html"}},
  };
  FixtureFiles fixture(kSite);
  FrontEndFiles files = fixture.table();
  for (const auto& c : kCases) {
    AssetResponse response = serve(files, app_policy(), c.path);
    EXPECT_EQ(response.status, 200) << c.path;
    EXPECT_EQ(response.body, c.body) << c.path;
    EXPECT_EQ(response.misses, c.misses) << c.path;
  }
}

TEST(AssetServer, PolicyAddsTheGlobalDigestsAndThePagesOwn) {
  ContentSecurityPolicy policy{{{"default-src", {"'self'"}}, {"script-src", {"'self'"}}}};
  FixtureFiles fixture(kSite);
  FrontEndFiles files = fixture.table();
  EXPECT_EQ(serve(files, policy, "/docs").content_security_policy,
            "default-src 'self'; script-src 'self' 'sha256-script' 'sha256-docs-inline'");
  EXPECT_EQ(serve(files, policy, "/about").content_security_policy,
            "default-src 'self'; script-src 'self' 'sha256-script'");
  EXPECT_EQ(serve(files, policy, "/app.js").content_security_policy, std::nullopt);
}

TEST(AssetServer, MissingPageAndCorruptStreamFailTheRequest) {
  FixtureFiles without_page(Site{{"/app.js", "run()"}});
  AssetResponse missing = serve(without_page.table(), app_policy(), "/settings");
  EXPECT_EQ(missing.status, 404);
  EXPECT_TRUE(missing.body.empty());
  EXPECT_EQ(missing.misses.back(), "/index.html");

  FixtureFiles damaged(kSite);
  damaged.truncate("/app.js");
  AssetResponse corrupt = serve(damaged.table(), app_policy(), "/app.js");
  EXPECT_EQ(corrupt.status, 500);
  EXPECT_TRUE(corrupt.body.empty());
  EXPECT_TRUE(corrupt.misses.empty()) << "a damaged file does not fall back to the page";
}

TEST(AssetServer, ContentTypes) {
  struct Case {
    const char* key;
    std::string body;
    const char* type;
  };
  const std::vector<Case> kCases = {
      {"/index.html", "wOF2", "text/html"},
      {"/assets/a.js", "", "text/javascript"},
      {"/assets/a.css", "", "text/css"},
      {"/assets/f.woff2", "wOF2\0\1", "font/woff2"},
      {"/assets/f", "wOFFxx", "font/woff"},
      {"/assets/f.ttf", std::string("\0\1\0\0xx", 6), "font/ttf"},
      {"/assets/f.otf", "OTTOxx", "font/otf"},
      {"/assets/data.bin", "wOF", "application/octet-stream"},
  };
  for (const auto& c : kCases) EXPECT_EQ(content_type_of(c.key, c.body), c.type) << c.key;

  FixtureFiles fixture(kSite);
  EXPECT_EQ(serve(fixture.table(), app_policy(), "/font.bin").content_type, "font/woff2");
}

}  // namespace
