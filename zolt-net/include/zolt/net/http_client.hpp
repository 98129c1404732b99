#pragma once
// An HTTP/1.1 and HTTP/2 client whose transfers run on a thread of its own; callers await them
// from the runtime.
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <zolt/core/task.hpp>
#include <zolt/core/time.hpp>
#include <zolt/net/http_message.hpp>

namespace zolt::net {

// Redirects are followed (up to 10), replies compressed in an offered encoding are decoded,
// proxies come from the environment (http_proxy, HTTPS_PROXY, ALL_PROXY, NO_PROXY, as libcurl
// reads them) and TLS 1.2 or 1.3 servers are checked against the system's trusted roots.
struct HttpClientOptions {
  std::string user_agent = {};                              // empty: no User-Agent header
  Milliseconds connect_timeout = std::chrono::seconds(30);  // name lookup, TCP and TLS handshake
  std::optional<Milliseconds> request_timeout = {};  // the whole request, connecting included
  std::string accept_encoding = {};  // offered encodings; empty offers every one the client decodes
  std::size_t idle_connections = 0;  // connections kept open after use; 0 keeps libcurl's default
  std::chrono::seconds idle_lifetime{118};  // an idle connection older than this is not reused
  std::optional<std::chrono::seconds> tcp_keepalive_idle =
      {};  // keep-alive probes after this idleness
  // Tests only: trust the certificates of this PEM bundle instead of the system's roots.
  std::optional<std::string> test_ca_pem = {};
};

namespace detail {
class CurlEngine;
}

// Copies share one connection pool and one transfer thread, which lives as long as any copy or
// any request in flight.
class HttpClient {
 public:
  explicit HttpClient(HttpClientOptions options = {});

  // One exchange. A reply of any status is a reply; a failure says how far the request got.
  // Resumes on the awaiting coroutine's executor. Cancelling the awaiting coroutine aborts the
  // transfer and throws system_error(operation_aborted) at once.
  Task<HttpResult> send(HttpRequest request) const;

 private:
  std::shared_ptr<detail::CurlEngine> engine_;
};

}  // namespace zolt::net
