#pragma once
#include <optional>
#include <string>
#include <zolt/net/http_message.hpp>

namespace zolt::net::detail {

// Why the request cannot be sent as it stands (an address libcurl cannot parse or whose scheme is
// not http or https, a method or header name that is not a token, a header value that would
// break the header block), or nothing when it can.
std::optional<std::string> request_fault(const HttpRequest& request);

}  // namespace zolt::net::detail
