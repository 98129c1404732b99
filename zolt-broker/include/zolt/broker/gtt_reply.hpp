#pragma once
// The JSON shapes in which every adapter answers GTT requests, so that callers read the GTTs of
// all brokers alike. The objects are generic JSON values: their keys are written in alphabetical
// order. None of them can fail.
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>
#include <zolt/broker/gtt.hpp>

namespace zolt::broker {

// {"price", "quantity", "transaction_type"}: quantity and price as the adapter has them (a
// number, a string, or null), the side text in ASCII upper case.
nlohmann::json gtt_order_to_json(std::string_view side, nlohmann::json quantity,
                                 nlohmann::json price);

// One entry of a GTT list: {"condition": {"exchange", "trigger_values", "tradingsymbol"}, "id",
// "orders", "status", "type"}. The status is written in ASCII lower case; exchange, symbol,
// trigger values and orders are copied unchanged.
nlohmann::json gtt_to_json(std::string_view id, std::string_view status, GttKind kind,
                           std::string_view exchange, std::string_view tradingsymbol,
                           std::vector<nlohmann::json> trigger_values,
                           std::vector<nlohmann::json> orders);

// {"trigger_id": id}, the answer of place, modify and delete.
nlohmann::json gtt_trigger_id_json(std::string_view id);

}  // namespace zolt::broker
