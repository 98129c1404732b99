#include <boost/url/parse.hpp>
#include <zolt/net/http_message.hpp>

namespace zolt::net {

std::optional<std::string> url_path(std::string_view url) {
  auto parsed = boost::urls::parse_uri(url);
  if (!parsed) return std::nullopt;
  // An http address without a path asks for "/".
  const auto path = parsed->encoded_path();
  return path.empty() ? std::string("/") : std::string(path);
}

}  // namespace zolt::net
