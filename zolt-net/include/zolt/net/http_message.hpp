#pragma once
// What goes into and comes out of the HTTP client.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <zolt/core/time.hpp>

namespace zolt::net {

struct HttpHeader {
  std::string name;
  std::string value;

  friend bool operator==(const HttpHeader&, const HttpHeader&) = default;
};
using HttpHeaders = std::vector<HttpHeader>;

// The value of the first header called `name`, compared without regard to ASCII case.
std::optional<std::string_view> find_header(const HttpHeaders& headers, std::string_view name);

struct HttpRequest {
  std::string method = "GET";  // any token: GET, POST, PUT, PATCH, DELETE, HEAD ...
  std::string url = {};        // absolute http:// or https:// address
  HttpHeaders headers = {};
  std::string body = {};  // sent when not empty, and always with POST, PUT and PATCH
  std::optional<Milliseconds> timeout = {};  // replaces the client's whole-request time-out
  // libcurl sends a request once more on a fresh connection when a reused one closes without any
  // reply. Set this for calls that must never reach the server twice (an order sent twice is two
  // orders): the request then fails instead, in the Exchange phase.
  bool single_attempt = false;
};

struct HttpReply {
  std::uint16_t status = 0;
  HttpHeaders headers;      // of the final reply when redirects were followed
  std::string body;         // decoded when the server compressed it
  Milliseconds latency{0};  // from handing the request over to the first byte of the reply head

  std::optional<std::string_view> header(std::string_view name) const {
    return find_header(headers, name);
  }
};

// How far a failed request got, which tells whether the server may have received it.
enum class HttpErrorPhase {
  Build,     // the request could not be built (address, method or header): nothing was sent
  Connect,   // no connection was made (name lookup, TCP connect, TLS handshake, connect time-out)
  Exchange,  // the connection was made and the request handed to it: the server may have it
};

struct HttpError {
  HttpErrorPhase phase;
  std::string message;      // says what failed and names the full URL
  Milliseconds elapsed{0};  // from handing the request over to the failure
};

using HttpResult = std::expected<HttpReply, HttpError>;

// The path of an absolute URL as written (no scheme, host, port, query or fragment; "/" when it
// has none), or nothing when the URL does not parse.
std::optional<std::string> url_path(std::string_view url);

}  // namespace zolt::net
