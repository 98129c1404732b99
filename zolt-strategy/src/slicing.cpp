#include <zolt/strategy/slicing.hpp>

#include "json_out.hpp"

namespace zolt::strategy {

json::JsonResult<Slicing> decode_json(json::Node value, std::type_identity<Slicing>) {
  auto r = value.object("struct Slicing");
  if (!r) return std::unexpected(r.error());
  auto slices = r->with_default<std::uint32_t>("slices", 0);
  auto interval_secs = r->with_default<std::uint32_t>("intervalSecs", 0);
  auto max_order_quantity = r->optional<std::uint32_t>("maxOrderQuantity");
  return r->finish([&] { return Slicing{*slices, *interval_secs, *max_order_quantity}; });
}

void to_json(nlohmann::ordered_json& json, const Slicing& slicing) {
  json = {{"slices", slicing.slices},
          {"intervalSecs", slicing.interval_secs},
          {"maxOrderQuantity", detail::nullable(slicing.max_order_quantity)}};
}

}  // namespace zolt::strategy
