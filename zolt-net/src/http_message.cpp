#include <algorithm>
#include <cctype>
#include <zolt/net/http_message.hpp>

namespace zolt::net {

std::optional<std::string_view> find_header(const HttpHeaders& headers, std::string_view name) {
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  for (const auto& header : headers) {
    if (std::ranges::equal(header.name, name, same)) return header.value;
  }
  return std::nullopt;
}

}  // namespace zolt::net
