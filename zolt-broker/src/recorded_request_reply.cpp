#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <zolt/broker/recorded_request.hpp>

namespace zolt::broker {

std::optional<BrokerError> reply_json_if_ok(std::string_view broker, std::uint16_t status,
                                            std::string_view body, bool mutating) {
  if (!mutating || status < 200 || status > 299 || status == 204) return std::nullopt;
  if (nlohmann::json::accept(body)) return std::nullopt;
  return BrokerError::outcome_unknown(
      fmt::format("{} answered HTTP {} with a reply that isn't JSON", broker, status));
}

}  // namespace zolt::broker
