#include <gtest/gtest.h>
#include <zolt/shell/app_origin.hpp>

namespace zolt::shell {
namespace {

TEST(AppOrigin, OnlyTheApplicationsSchemeAndHostCount) {
  struct Case {
    const char* uri;
    bool app;
  };
  const Case kCases[] = {
      {"zolt://app/", true},
      {"zolt://app/index.html", true},
      {"ZOLT://app/assets/x.js", true},  // schemes compare without case
      {"zolt://app.evil/", false},
      {"zolt://evil/", false},
      {"zolt://user@app/", false},
      {"zolt://app:81/", false},
      {"https://app/", false},
      {"about:blank", false},
      {"", false},
      {"not a uri", false},
  };
  for (const auto& [uri, app] : kCases) EXPECT_EQ(is_app_uri(uri), app) << uri;
}

TEST(AppOrigin, PathOfAnApplicationAddressIsDecoded) {
  EXPECT_EQ(app_uri_path("zolt://app"), "/");
  EXPECT_EQ(app_uri_path("zolt://app/assets/a%20b.js?x=1#top"), "/assets/a b.js");
  EXPECT_EQ(app_uri_path(app_page_uri("index.html")), "/index.html");
  EXPECT_EQ(app_uri_path("https://app/index.html"), std::nullopt);
  EXPECT_EQ(app_uri_path("zolt://app/%00"), std::nullopt);
}

TEST(AppOrigin, ExternalLinksAreTheFourSchemes) {
  struct Case {
    const char* uri;
    bool external;
  };
  const Case kCases[] = {
      {"https://example.com/help", true}, {"http://example.com", true},
      {"mailto:help@example.com", true},  {"tel:+911234567890", true},
      {"HTTPS://example.com", true},      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},     {"zolt://app/", false},
      {"ftp://example.com", false},       {"https//example.com", false},
      {"", false},
  };
  for (const auto& [uri, external] : kCases) EXPECT_EQ(is_external_link(uri), external) << uri;
}

}  // namespace
}  // namespace zolt::shell
