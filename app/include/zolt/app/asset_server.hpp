#pragma once
// Answers the web view's requests for the application's own origin from the embedded front end.
// A pure function of the table, the policy and the path; the shell writes the response and logs
// the misses at debug level.
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <zolt/app/content_security_policy.hpp>
#include <zolt/app/embedded_assets.hpp>

namespace zolt::app {

struct AssetResponse {
  int status = 200;  // 404 when even "/index.html" is missing, 500 when a stream does not decode
  std::string content_type;
  std::string body;                                    // uncompressed
  std::optional<std::string> content_security_policy;  // pages only
  std::vector<std::string> misses;                     // keys tried and not found, in order
};

// `path` is the request URL's path ("/", "/assets/x.js"). An unknown path falls back to
// path + ".html", path + "/index.html" and finally "/index.html", so every route of the
// single-page application shows its page. Pages carry `policy` with the table's script digests
// added to script-src.
AssetResponse serve(const FrontEndFiles& files, const ContentSecurityPolicy& policy,
                    std::string_view path);

// "text/html", "text/javascript", "text/css" by extension; fonts by their leading bytes.
std::string content_type_of(std::string_view key, std::string_view body);

}  // namespace zolt::app
