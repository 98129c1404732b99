#include <chrono>
#include <utility>
#include <zolt/broker/recorded_request.hpp>

namespace zolt::broker {

namespace {

std::uint64_t whole_ms(Milliseconds duration) {
  return duration.count() > 0 ? static_cast<std::uint64_t>(duration.count()) : 0;
}

ApiCallRecord record_of(std::string method, std::string path, const net::HttpResult& result) {
  ApiCallRecord record;
  record.method = std::move(method);
  record.path = std::move(path);
  if (result) {
    record.status = result->status;
    record.latency_ms = whole_ms(result->latency);
  } else {
    record.error = collapse_whitespace(result.error().message);
    record.latency_ms = whole_ms(result.error().elapsed);
  }
  return record;
}

}  // namespace

BrokerError broker_error_from_http(const net::HttpError& error, bool mutating) {
  auto text = collapse_whitespace(error.message);
  if (mutating && error.phase == net::HttpErrorPhase::Exchange) {
    return BrokerError::outcome_unknown(std::move(text));
  }
  return BrokerError::unreachable(std::move(text));
}

Task<BrokerResult<net::HttpReply>> send_recorded_request(net::HttpClient client,
                                                         ApiCallRecorder recorder,
                                                         net::HttpRequest request, bool mutating) {
  request.single_attempt = request.single_attempt || mutating;
  auto method = request.method;
  auto path = net::url_path(request.url).value_or("");
  auto sending = client.send(std::move(request));
  auto result = co_await std::move(sending);
  if (!result && result.error().phase == net::HttpErrorPhase::Build) {
    co_return std::unexpected(broker_error_from_http(result.error(), mutating));
  }
  if (recorder) recorder(record_of(std::move(method), std::move(path), result));
  if (!result) co_return std::unexpected(broker_error_from_http(result.error(), mutating));
  co_return std::move(*result);
}

}  // namespace zolt::broker
