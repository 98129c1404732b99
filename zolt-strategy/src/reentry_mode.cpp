#include <array>
#include <zolt/core/json_decimal.hpp>
#include <zolt/strategy/reentry_mode.hpp>

#include "json_out.hpp"

namespace zolt::strategy {
namespace {

// The tag texts, in the order of the variant's alternatives.
enum class ReEntryModeType : std::uint8_t { Asap, Cost, Momentum };
constexpr auto json_enum_texts(std::type_identity<ReEntryModeType>) {
  using E = json::EnumText<ReEntryModeType>;
  return std::array{E{ReEntryModeType::Asap, "asap"}, E{ReEntryModeType::Cost, "cost"},
                    E{ReEntryModeType::Momentum, "momentum"}};
}

}  // namespace

json::JsonResult<ReEntryMode> decode_json(json::Node value, std::type_identity<ReEntryMode>) {
  auto r = value.object("internally tagged enum ReEntryMode");
  if (!r) return std::unexpected(r.error());
  const auto type = r->tag<ReEntryModeType>("mode");
  if (!type) return std::unexpected(type.error());
  switch (*type) {
    case ReEntryModeType::Asap:
      return r->finish([] { return ReEntryMode{ReEntryMode::Asap{}}; });
    case ReEntryModeType::Cost:
      return r->finish([] { return ReEntryMode{ReEntryMode::Cost{}}; });
    case ReEntryModeType::Momentum:
      break;
  }
  auto pct = r->required<Decimal>("pct");
  return r->finish([&] { return ReEntryMode{ReEntryMode::Momentum{*pct}}; });
}

void to_json(nlohmann::ordered_json& json, const ReEntryMode& mode) {
  json = {{"mode", detail::text_of(static_cast<ReEntryModeType>(mode.kind.index()))}};
  if (const auto* momentum = std::get_if<ReEntryMode::Momentum>(&mode.kind)) {
    json["pct"] = momentum->pct;
  }
}

}  // namespace zolt::strategy
