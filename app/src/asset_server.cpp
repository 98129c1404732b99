#include <array>
#include <utility>
#include <zolt/app/asset_server.hpp>

namespace zolt::app {

namespace {

// "a\b//c" -> "/a/b/c": both separators split, empty parts drop out.
std::string key_of(std::string_view path) {
  std::string key;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) key += "/" + std::string(path.substr(start, end - start));
    start = end + 1;
  }
  return key;
}

std::string resolve(const FrontEndFiles& files, std::string_view path,
                    std::vector<std::string>& misses) {
  std::string trimmed(path.starts_with('/') ? path.substr(1) : path);
  if (trimmed.empty()) trimmed = "index.html";
  for (const std::string& candidate :
       {trimmed, trimmed + ".html", trimmed + "/index.html", std::string("index.html")}) {
    std::string key = key_of(candidate);
    if (files.find(key) != nullptr) return key;
    misses.push_back(std::move(key));
  }
  return {};
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kTypesByExtension{{
    {".html", "text/html"},
    {".js", "text/javascript"},
    {".css", "text/css"},
}};

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kFontSignatures{{
    {"wOF2", "font/woff2"},
    {"wOFF", "font/woff"},
    {"OTTO", "font/otf"},
    {std::string_view("\0\1\0\0", 4), "font/ttf"},
    {"true", "font/ttf"},
}};

}  // namespace

std::string content_type_of(std::string_view key, std::string_view body) {
  for (auto [extension, type] : kTypesByExtension) {
    if (key.ends_with(extension)) return std::string(type);
  }
  for (auto [signature, type] : kFontSignatures) {
    if (body.starts_with(signature)) return std::string(type);
  }
  return "application/octet-stream";
}

AssetResponse serve(const FrontEndFiles& files, const ContentSecurityPolicy& policy,
                    std::string_view path) {
  AssetResponse response;
  std::string key = resolve(files, path, response.misses);
  if (key.empty()) {
    response.status = 404;
    return response;
  }
  auto body = files.get(key);
  if (!body) {
    response.status = 500;
    return response;
  }
  response.content_type = content_type_of(key, *body);
  if (key.ends_with(".html")) {
    auto hashes = files.scriptHashes(key);
    response.content_security_policy = policy.with_script_sources(hashes).text();
  }
  response.body = std::move(*body);
  return response;
}

}  // namespace zolt::app
