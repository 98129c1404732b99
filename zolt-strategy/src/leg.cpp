#include <zolt/strategy/leg.hpp>

#include "json_out.hpp"

namespace zolt::strategy {

json::JsonResult<LegTemplate> decode_json(json::Node value, std::type_identity<LegTemplate>) {
  auto r = value.object("struct LegTemplate");
  if (!r) return std::unexpected(r.error());
  auto when = r->required<LegDirection>("when");
  auto instrument = r->required<LegKind>("instrument");
  auto side = r->required<Side>("side");
  auto lots = r->required<std::uint32_t>("lots");
  auto strike = r->required<StrikePick>("strike");
  auto expiry = r->required<ExpiryPick>("expiry");
  auto stop_loss = r->optional<ExitLevel>("stopLoss");
  auto target = r->optional<ExitLevel>("target");
  auto trailing = r->optional<TrailingStop>("trailing");
  auto after_lock = r->optional<AfterLock>("afterLock");
  auto hedge = r->with_default("hedge", false);
  return r->finish([&] {
    return LegTemplate{*when,      *instrument, *side,     *lots,       *strike, *expiry,
                       *stop_loss, *target,     *trailing, *after_lock, *hedge};
  });
}

void to_json(nlohmann::ordered_json& json, const LegTemplate& leg) {
  json = {{"when", leg.when}, {"instrument", leg.instrument}, {"side", leg.side},
          {"lots", leg.lots}, {"strike", leg.strike},         {"expiry", leg.expiry}};
  detail::put_if_set(json, "stopLoss", leg.stop_loss);
  detail::put_if_set(json, "target", leg.target);
  detail::put_if_set(json, "trailing", leg.trailing);
  detail::put_if_set(json, "afterLock", leg.after_lock);
  if (leg.hedge) json["hedge"] = true;
}

}  // namespace zolt::strategy
