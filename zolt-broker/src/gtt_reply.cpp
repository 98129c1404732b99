#include <zolt/broker/gtt_reply.hpp>

#include "ascii_case.hpp"

namespace zolt::broker {

nlohmann::json gtt_order_to_json(std::string_view side, nlohmann::json quantity,
                                 nlohmann::json price) {
  return {{"transaction_type", detail::ascii_upper(side)},
          {"quantity", std::move(quantity)},
          {"price", std::move(price)}};
}

nlohmann::json gtt_to_json(std::string_view id, std::string_view status, GttKind kind,
                           std::string_view exchange, std::string_view tradingsymbol,
                           std::vector<nlohmann::json> trigger_values,
                           std::vector<nlohmann::json> orders) {
  nlohmann::json condition = {{"exchange", exchange},
                              {"tradingsymbol", tradingsymbol},
                              {"trigger_values", std::move(trigger_values)}};
  return {{"id", id},
          {"status", detail::ascii_lower(status)},
          {"type", json::enum_text(kind)},
          {"condition", std::move(condition)},
          {"orders", std::move(orders)}};
}

nlohmann::json gtt_trigger_id_json(std::string_view id) { return {{"trigger_id", id}}; }

}  // namespace zolt::broker
