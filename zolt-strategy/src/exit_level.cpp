#include <zolt/core/json_decimal.hpp>
#include <zolt/strategy/exit_level.hpp>

namespace zolt::strategy {

json::JsonResult<ExitLevel> decode_json(json::Node value, std::type_identity<ExitLevel>) {
  auto r = value.object("struct ExitLevel");
  if (!r) return std::unexpected(r.error());
  auto unit = r->required<ExitUnit>("unit");
  auto amount = r->required<Decimal>("value");
  return r->finish([&] { return ExitLevel{*unit, *amount}; });
}

json::JsonResult<TrailingStop> decode_json(json::Node value, std::type_identity<TrailingStop>) {
  auto r = value.object("struct TrailingStop");
  if (!r) return std::unexpected(r.error());
  auto activate_after = r->required<ExitLevel>("activateAfter");
  auto trail_by = r->required<ExitLevel>("trailBy");
  auto style = r->with_default("style", TrailStyle::Entry);
  return r->finish([&] { return TrailingStop{*activate_after, *trail_by, *style}; });
}

void to_json(nlohmann::ordered_json& json, const ExitLevel& level) {
  json = {{"unit", level.unit}, {"value", level.value}};
}

void to_json(nlohmann::ordered_json& json, const TrailingStop& stop) {
  json = {
      {"activateAfter", stop.activate_after}, {"trailBy", stop.trail_by}, {"style", stop.style}};
}

}  // namespace zolt::strategy
