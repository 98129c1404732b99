#pragma once
// The strategy document's enumerations are written as their texts (nlohmann would write the
// ordinal otherwise). Found by argument-dependent lookup for enums of this namespace only.
#include <nlohmann/json.hpp>
#include <string>
#include <zolt/core/json_reader.hpp>

namespace zolt::strategy {

template <json::TextEnum E>
void to_json(nlohmann::json& json, E value) {
  json = std::string(json::enum_text(value));
}
template <json::TextEnum E>
void to_json(nlohmann::ordered_json& json, E value) {
  json = std::string(json::enum_text(value));
}

}  // namespace zolt::strategy
