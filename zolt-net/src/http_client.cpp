#include <chrono>
#include <utility>
#include <zolt/net/http_client.hpp>

#include "curl_engine.hpp"
#include "transfer.hpp"

namespace zolt::net {

HttpClient::HttpClient(HttpClientOptions options)
    : engine_(std::make_shared<detail::CurlEngine>(std::move(options))) {}

Task<HttpResult> HttpClient::send(HttpRequest request) const {
  auto engine = engine_;  // held until the reply is in, whatever happens to this client
  auto built = detail::Transfer::build(engine->options(), std::move(request),
                                       std::chrono::steady_clock::now());
  if (!built) co_return std::unexpected(std::move(built.error()));
  auto transfer = std::move(*built);
  auto wait = zolt::detail::suspend<detail::Transfer::Outcome>(
      transfer, &detail::Transfer::cancel, 0,
      [transfer, engine](detail::Transfer::Resume resume) mutable {
        transfer->start(engine, std::move(resume));
      });
  auto result = co_await std::move(wait);
  co_return result;
}

}  // namespace zolt::net
