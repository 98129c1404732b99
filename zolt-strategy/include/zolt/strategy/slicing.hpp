#pragma once
// Splitting an entry order into child orders sent some seconds apart.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
#include <zolt/core/json_reader.hpp>

namespace zolt::strategy {

struct Slicing {
  std::uint32_t slices = 0;                         // child orders wanted
  std::uint32_t interval_secs = 0;                  // between consecutive child orders
  std::optional<std::uint32_t> max_order_quantity;  // units (not lots) in one child order

  friend bool operator==(const Slicing&, const Slicing&) = default;
};

// Every member may be absent ({} is a valid record); only the cap may be null.
json::JsonResult<Slicing> decode_json(json::Node value, std::type_identity<Slicing>);
// Every member written, no cap as null.
void to_json(nlohmann::ordered_json& json, const Slicing& slicing);

}  // namespace zolt::strategy
