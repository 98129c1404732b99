#pragma once
// Broker REST traffic: the one client configuration, the recorded send every adapter uses, and
// the rule that turns a transport failure into a broker error.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <zolt/broker/broker_error.hpp>
#include <zolt/core/task.hpp>
#include <zolt/net/http_client.hpp>
#include <zolt/net/http_message.hpp>

namespace zolt::broker {

// Every broker REST request carries it.
inline constexpr std::string_view kBrokerUserAgent = "Zolt/0.2.5";

// What one sent request leaves in the API-call log.
struct ApiCallRecord {
  std::string method;
  std::string path;  // the URL's path alone: no scheme, host, port, query or fragment
  std::optional<std::uint16_t> status;  // absent when no reply arrived
  std::uint64_t latency_ms = 0;  // from handing the request over to the reply head or the failure
  std::optional<std::string> error;  // the failure, through collapse_whitespace

  friend bool operator==(const ApiCallRecord&, const ApiCallRecord&) = default;
};

// Takes a record and returns at once; storing it is the recorder's own business. Callable from
// any thread, concurrently. An empty recorder records nothing.
using ApiCallRecorder = std::function<void(ApiCallRecord)>;

// Makes the TLS library ready for use by the whole process, once; later calls do nothing.
void ensure_tls_provider();

// A client for broker traffic: User-Agent kBrokerUserAgent, 5 s to connect (TLS included), 10 s
// for a whole request unless the request sets its own, gzip offered, 8 idle connections kept for
// at most 600 s, TCP keep-alive after 30 s of idleness. Each call builds its own pool.
net::HttpClient http_client_new();

// Sends `request` on `client` in exactly one attempt (a mutating request is never sent twice,
// even when a reused connection dies under it) and records the call once the client answers.
// A reply of any status is returned as it is. A request that cannot be built fails as
// Unreachable without being sent or recorded; cancelling the caller abandons the request and
// records nothing.
Task<BrokerResult<net::HttpReply>> send_recorded_request(net::HttpClient client,
                                                         ApiCallRecorder recorder,
                                                         net::HttpRequest request, bool mutating);

// OutcomeUnknown when a call that changes something at the broker failed after the connection
// was made (the broker may have acted on it); Unreachable otherwise. The text is the client's
// description through collapse_whitespace.
BrokerError broker_error_from_http(const net::HttpError& error, bool mutating);

// One line of single spaces between the words of `text` (split at Unicode white space); a word
// holding "://" loses everything from its first "?", so URLs lose their query strings.
std::string collapse_whitespace(std::string_view text);

// For a mutating call answered 2xx other than 204, the body has to be one JSON document;
// otherwise OutcomeUnknown "{broker} answered HTTP {status} with a reply that isn't JSON".
std::optional<BrokerError> reply_json_if_ok(std::string_view broker, std::uint16_t status,
                                            std::string_view body, bool mutating);

}  // namespace zolt::broker
