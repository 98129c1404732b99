#include "request_check.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>

namespace zolt::net::detail {
namespace {

bool is_token(std::string_view text) {
  constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
  return !text.empty() && std::ranges::all_of(text, [&](char c) {
    const bool alphanumeric =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return alphanumeric || kSymbols.find(c) != std::string_view::npos;
  });
}

struct CurlUrlFree {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// Parsed by libcurl itself, so that what passes here is what libcurl will send to.
std::optional<std::string> url_fault(const std::string& url) {
  std::unique_ptr<CURLU, CurlUrlFree> parsed(curl_url());
  if (!parsed) throw std::bad_alloc();
  if (auto code = curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0); code != CURLUE_OK) {
    return curl_url_strerror(code);
  }
  char* scheme = nullptr;
  if (curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return "no URL scheme";
  const bool http = std::string_view(scheme) == "http" || std::string_view(scheme) == "https";
  curl_free(scheme);
  if (!http) return "unsupported URL scheme";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> request_fault(const HttpRequest& request) {
  if (!is_token(request.method)) return "invalid method";
  for (const auto& header : request.headers) {
    if (!is_token(header.name)) return "invalid header name";
    if (header.value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
      return "invalid value of header " + header.name;
    }
  }
  return url_fault(request.url);
}

}  // namespace zolt::net::detail
