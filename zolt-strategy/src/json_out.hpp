#pragma once
// Small pieces shared by the writers of the strategy document's records, which write their
// members in declared order.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <zolt/core/json_reader.hpp>

namespace zolt::strategy::detail {

using OrderedJson = nlohmann::ordered_json;

// The value, or null for none.
template <class T>
OrderedJson nullable(const std::optional<T>& value) {
  return value ? OrderedJson(*value) : OrderedJson(nullptr);
}

// The member only when the value is there; a record that leaves out its nones uses it.
template <class T>
void put_if_set(OrderedJson& json, std::string_view key, const std::optional<T>& value) {
  if (value) json[std::string(key)] = *value;
}

// The text of an enum value, for tags whose enum stays private to its writer.
template <json::TextEnum E>
std::string text_of(E value) {
  return std::string(json::enum_text(value));
}

}  // namespace zolt::strategy::detail
