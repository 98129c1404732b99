#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <zolt/net/http_message.hpp>

namespace zolt::testkit {

// One request as a fake server read it.
struct ReceivedRequest {
  std::string method;
  std::string path;
  std::string query;  // what followed the "?" of the target, undecoded; empty without one
  net::HttpHeaders headers;
  std::string body;

  std::optional<std::string_view> header(std::string_view name) const {
    return net::find_header(headers, name);
  }
};

}  // namespace zolt::testkit
