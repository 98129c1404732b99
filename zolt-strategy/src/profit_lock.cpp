#include <array>
#include <zolt/core/json_decimal.hpp>
#include <zolt/strategy/profit_lock.hpp>

#include "json_out.hpp"

namespace zolt::strategy {
namespace {

// The tag texts, in the order of the variant's alternatives.
enum class LockReentryMode : std::uint8_t { CoolOff, PremiumMove, UnderlyingMove };
constexpr auto json_enum_texts(std::type_identity<LockReentryMode>) {
  using E = json::EnumText<LockReentryMode>;
  return std::array{E{LockReentryMode::CoolOff, "cool_off"},
                    E{LockReentryMode::PremiumMove, "premium_move"},
                    E{LockReentryMode::UnderlyingMove, "underlying_move"}};
}

}  // namespace

json::JsonResult<MtmLock> decode_json(json::Node value, std::type_identity<MtmLock>) {
  auto r = value.object("struct MtmLock");
  if (!r) return std::unexpected(r.error());
  auto lock_at = r->required<Decimal>("lockAt");
  auto lock_to = r->required<Decimal>("lockTo");
  auto trail_every = r->optional<Decimal>("trailEvery");
  auto trail_by = r->optional<Decimal>("trailBy");
  return r->finish([&] { return MtmLock{*lock_at, *lock_to, *trail_every, *trail_by}; });
}

json::JsonResult<LockReentry> decode_json(json::Node value, std::type_identity<LockReentry>) {
  auto r = value.object("internally tagged enum LockReentry");
  if (!r) return std::unexpected(r.error());
  const auto mode = r->tag<LockReentryMode>("mode");
  if (!mode) return std::unexpected(mode.error());
  if (*mode == LockReentryMode::CoolOff) {
    auto minutes = r->required<std::uint32_t>("minutes");
    return r->finish([&] { return LockReentry{LockReentry::CoolOff{*minutes}}; });
  }
  auto points = r->required<Decimal>("points");
  return r->finish([&] {
    if (*mode == LockReentryMode::PremiumMove)
      return LockReentry{LockReentry::PremiumMove{*points}};
    return LockReentry{LockReentry::UnderlyingMove{*points}};
  });
}

json::JsonResult<AfterLock> decode_json(json::Node value, std::type_identity<AfterLock>) {
  auto r = value.object("struct AfterLock");
  if (!r) return std::unexpected(r.error());
  auto reentry = r->optional<LockReentry>("reentry");
  auto roll = r->with_default("roll", false);
  return r->finish([&] { return AfterLock{*reentry, *roll}; });
}

void to_json(nlohmann::ordered_json& json, const MtmLock& lock) {
  json = {{"lockAt", lock.lock_at}, {"lockTo", lock.lock_to}};
  detail::put_if_set(json, "trailEvery", lock.trail_every);
  detail::put_if_set(json, "trailBy", lock.trail_by);
}

void to_json(nlohmann::ordered_json& json, const LockReentry& reentry) {
  const auto mode = static_cast<LockReentryMode>(reentry.kind.index());
  json = {{"mode", detail::text_of(mode)}};
  if (const auto* cool_off = std::get_if<LockReentry::CoolOff>(&reentry.kind)) {
    json["minutes"] = cool_off->minutes;
  } else if (const auto* premium = std::get_if<LockReentry::PremiumMove>(&reentry.kind)) {
    json["points"] = premium->points;
  } else {
    json["points"] = std::get<LockReentry::UnderlyingMove>(reentry.kind).points;
  }
}

void to_json(nlohmann::ordered_json& json, const AfterLock& after_lock) {
  json = nlohmann::ordered_json::object();
  detail::put_if_set(json, "reentry", after_lock.reentry);
  json["roll"] = after_lock.roll;
}

}  // namespace zolt::strategy
