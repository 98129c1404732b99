#include <glib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <zolt/shell/app_origin.hpp>

namespace zolt::shell {

namespace {

struct UriUnref {
  void operator()(GUri* uri) const { g_uri_unref(uri); }
};
using UriPtr = std::unique_ptr<GUri, UriUnref>;

UriPtr parse(std::string_view text) {
  return UriPtr(g_uri_parse(std::string(text).c_str(), G_URI_FLAGS_NONE, nullptr));
}

bool same(const char* part, std::string_view expected) {
  return part != nullptr && std::string_view(part) == expected;
}

// The application's origin exactly: no user, no port, the scheme and host as the shell serves.
bool at_app_origin(GUri* uri) {
  return same(g_uri_get_scheme(uri), kAppScheme) && same(g_uri_get_host(uri), kAppHost) &&
         g_uri_get_userinfo(uri) == nullptr && g_uri_get_port(uri) == -1;
}

constexpr std::array<std::string_view, 4> kExternalSchemes = {"http", "https", "mailto", "tel"};

}  // namespace

std::string app_page_uri(std::string_view page) {
  return std::string(kAppScheme) + "://" + std::string(kAppHost) + "/" + std::string(page);
}

bool is_app_uri(std::string_view uri) {
  UriPtr parsed = parse(uri);
  return parsed && at_app_origin(parsed.get());
}

std::optional<std::string> app_uri_path(std::string_view uri) {
  UriPtr parsed = parse(uri);
  if (!parsed || !at_app_origin(parsed.get())) return std::nullopt;
  std::string path = g_uri_get_path(parsed.get());
  return path.empty() ? "/" : path;
}

bool is_external_link(std::string_view uri) {
  UriPtr parsed = parse(uri);
  if (!parsed) return false;
  std::string_view scheme = g_uri_get_scheme(parsed.get());
  return std::find(kExternalSchemes.begin(), kExternalSchemes.end(), scheme) !=
         kExternalSchemes.end();
}

}  // namespace zolt::shell
