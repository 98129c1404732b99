#include <array>
#include <zolt/strategy/entry_order.hpp>

#include "json_out.hpp"

namespace zolt::strategy {
namespace {

// The tag texts, in the order of the variant's alternatives.
enum class EntryOrderType : std::uint8_t { Market, Limit };
constexpr auto json_enum_texts(std::type_identity<EntryOrderType>) {
  using E = json::EnumText<EntryOrderType>;
  return std::array{E{EntryOrderType::Market, "market"}, E{EntryOrderType::Limit, "limit"}};
}

}  // namespace

json::JsonResult<EntryOrder> decode_json(json::Node value, std::type_identity<EntryOrder>) {
  auto r = value.object("internally tagged enum EntryOrder");
  if (!r) return std::unexpected(r.error());
  const auto type = r->tag<EntryOrderType>("type");
  if (!type) return std::unexpected(type.error());
  if (*type == EntryOrderType::Market) {
    return r->finish([] { return EntryOrder{EntryOrder::Market{}}; });
  }
  auto offset_ticks = r->required<std::uint32_t>("offset_ticks");
  return r->finish([&] { return EntryOrder{EntryOrder::Limit{*offset_ticks}}; });
}

json::JsonResult<TimeWindow> decode_json(json::Node value, std::type_identity<TimeWindow>) {
  auto r = value.object("struct TimeWindow");
  if (!r) return std::unexpected(r.error());
  auto start = r->required<TimeOfDay>("start");
  auto end = r->required<TimeOfDay>("end");
  return r->finish([&] { return TimeWindow{*start, *end}; });
}

void to_json(nlohmann::ordered_json& json, const EntryOrder& order) {
  if (const auto* limit = std::get_if<EntryOrder::Limit>(&order.kind)) {
    json = {{"type", detail::text_of(EntryOrderType::Limit)},
            {"offset_ticks", limit->offset_ticks}};
  } else {
    json = {{"type", detail::text_of(EntryOrderType::Market)}};
  }
}

void to_json(nlohmann::ordered_json& json, const TimeWindow& window) {
  json = {{"start", window.start}, {"end", window.end}};
}

}  // namespace zolt::strategy
