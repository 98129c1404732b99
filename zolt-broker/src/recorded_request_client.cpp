#include <openssl/ssl.h>

#include <chrono>
#include <zolt/broker/recorded_request.hpp>

namespace zolt::broker {

using namespace std::chrono_literals;

// OpenSSL 3 loads its default provider by itself; this makes the loading happen now, once for
// the process, rather than inside the first handshake of a feed.
void ensure_tls_provider() { OPENSSL_init_ssl(0, nullptr); }

net::HttpClient http_client_new() {
  ensure_tls_provider();
  return net::HttpClient(net::HttpClientOptions{
      .user_agent = std::string(kBrokerUserAgent),
      .connect_timeout = 5s,
      .request_timeout = 10s,
      .accept_encoding = "gzip",
      .idle_connections = 8,
      .idle_lifetime = 600s,
      .tcp_keepalive_idle = 30s,
  });
}

}  // namespace zolt::broker
