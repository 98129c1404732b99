#include <boost/url/parse.hpp>
#include <string>
#include <zolt/broker/signin_loopback.hpp>
#include <zolt/core/unicode_space.hpp>

namespace zolt::broker {

std::optional<boost::urls::url> loopback_request_url(std::string_view request_line) {
  const auto words = split_unicode_space(request_line);
  if (words.size() < 2) return std::nullopt;
  const std::string address = "http://127.0.0.1" + std::string(words[1]);
  auto parsed = boost::urls::parse_uri(address);
  if (!parsed) return std::nullopt;
  return boost::urls::url(*parsed);
}

std::optional<std::string> query_param_any(const boost::urls::url_view& address,
                                           std::initializer_list<std::string_view> names) {
  if (!address.has_query()) return std::nullopt;
  for (const auto& param : address.params()) {
    if (param.value.empty()) continue;
    for (auto name : names) {
      if (param.key == name) return param.value;
    }
  }
  return std::nullopt;
}

}  // namespace zolt::broker
