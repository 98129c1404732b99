#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>
#include <zolt/core/json_text.hpp>
#include <zolt/core/unicode_space.hpp>
#include <zolt/strategy/validation.hpp>

namespace zolt::strategy {
namespace {

using Verdict = std::optional<std::string>;

constexpr std::uint32_t kMaxLots = 10'000;
constexpr std::size_t kMaxNameLength = 60;
constexpr std::uint32_t kMaxLimitOffsetTicks = 1000;
constexpr std::size_t kMaxLegs = 10;
constexpr std::uint32_t kMaxSlices = 500;
constexpr std::uint32_t kMaxSliceIntervalSecs = 3600;
constexpr std::uint32_t kMaxCoolOffMinutes = 24 * 60;
constexpr std::uint32_t kMaxTimeLimitMinutes = 7 * 24 * 60;
constexpr std::size_t kMaxMessageRules = 50;
constexpr std::size_t kMaxMessageRuleLength = 200;

Verdict fail(std::string_view message) { return std::string(message); }
Verdict fail_leg(std::string_view message, std::size_t index) {
  return fmt::format(fmt::runtime(message), index + 1);
}

// The code points of UTF-8 text; a byte that starts no valid sequence counts as one.
std::vector<char32_t> code_points(std::string_view text) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto length = json::utf8_sequence_length(text, i);
    if (length <= 1) {
      points.push_back(static_cast<unsigned char>(text[i++]));
      continue;
    }
    char32_t point = static_cast<unsigned char>(text[i]) & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    points.push_back(point);
    i += length;
  }
  return points;
}

bool is_ascii_alphanumeric(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool positive(const std::optional<ExitLevel>& level) { return !level || level->value.sign() > 0; }

bool lock_trail_in_points(const std::optional<TrailingStop>& trailing) {
  return trailing && trailing->style == TrailStyle::Lock &&
         trailing->trail_by.unit != ExitUnit::Percent;
}

Verdict check_name(const Strategy& s) {
  const auto points = code_points(s.name);
  const bool blank = std::ranges::all_of(points, is_unicode_space);
  if (blank || points.size() > kMaxNameLength) return fail(kInvalidName);
  return std::nullopt;
}

Verdict check_sizes_and_limits(const Strategy& s) {
  const auto& c = s.config;
  if (c.lots < 1 || c.lots > kMaxLots) return fail(kInvalidLots);
  if (!positive(c.stop_loss) || !positive(c.target)) return fail(kInvalidExitLevels);
  if (c.max_daily_loss && c.max_daily_loss->sign() <= 0) return fail(kInvalidDailyLoss);
  if (c.entry_window && !(c.entry_window->start < c.entry_window->end)) {
    return fail(kInvalidEntryWindow);
  }
  const auto* limit = std::get_if<EntryOrder::Limit>(&c.entry_order.kind);
  if (limit && limit->offset_ticks > kMaxLimitOffsetTicks) return fail(kLimitOffsetTooLarge);
  return std::nullopt;
}

Verdict check_automation(const Strategy& s) {
  const auto& a = s.config.advanced;
  if (a.legs.size() > kMaxLegs) return fail(kTooManyLegs);
  if (!s.config.entry_order.is_limit() && (a.timed_entry || a.range_breakout)) {
    return fail(kAutomatedEntryNeedsLimit);
  }
  if (const auto& slicing = a.slicing) {
    if (slicing->slices > kMaxSlices || slicing->interval_secs > kMaxSliceIntervalSecs ||
        slicing->max_order_quantity == 0u) {
      return fail(kInvalidSlicing);
    }
  }
  if (lock_trail_in_points(a.trailing)) return fail(kLockTrailInPoints);
  return std::nullopt;
}

Verdict check_after_lock(const LegTemplate& leg, std::size_t index) {
  if (!leg.after_lock) return std::nullopt;
  if (!leg.trailing || leg.trailing->style != TrailStyle::Lock) {
    return fail_leg(kLegAfterLockNeedsLockTrail, index);
  }
  const auto& reentry = leg.after_lock->reentry;
  if (!reentry) return std::nullopt;
  if (const auto* cool_off = std::get_if<LockReentry::CoolOff>(&reentry->kind)) {
    if (cool_off->minutes < 1 || cool_off->minutes > kMaxCoolOffMinutes) {
      return fail_leg(kLegCoolOffRange, index);
    }
    return std::nullopt;
  }
  const auto* premium = std::get_if<LockReentry::PremiumMove>(&reentry->kind);
  const auto& points =
      premium ? premium->points : std::get<LockReentry::UnderlyingMove>(reentry->kind).points;
  if (points.sign() <= 0) return fail_leg(kLegReentryPoints, index);
  return std::nullopt;
}

bool is_bought_option(const LegTemplate& leg) {
  return leg.side == Side::Buy && (leg.instrument == LegKind::Ce || leg.instrument == LegKind::Pe);
}

Verdict check_hedge(const std::vector<LegTemplate>& legs, std::size_t index) {
  const auto& leg = legs[index];
  if (!leg.hedge) return std::nullopt;
  const bool has_sold_partner = std::ranges::any_of(legs, [&](const LegTemplate& other) {
    return other.side == Side::Sell && other.instrument == leg.instrument && other.when == leg.when;
  });
  if (is_bought_option(leg) && has_sold_partner) return std::nullopt;
  return fail_leg(kLegInvalidHedge, index);
}

Verdict check_legs(const Strategy& s) {
  const auto& legs = s.config.advanced.legs;
  for (std::size_t i = 0; i < legs.size(); ++i) {
    if (lock_trail_in_points(legs[i].trailing)) return fail_leg(kLegLockTrailInPoints, i);
  }
  for (std::size_t i = 0; i < legs.size(); ++i) {
    if (auto verdict = check_after_lock(legs[i], i)) return verdict;
    if (auto verdict = check_hedge(legs, i)) return verdict;
  }
  return std::nullopt;
}

bool valid_rule_text(const MessageRule& rule) {
  return code_points(rule.text).size() <= kMaxMessageRuleLength &&
         std::ranges::any_of(rule.text, is_ascii_alphanumeric);
}

Verdict check_time_limit_and_rules(const Strategy& s) {
  const auto& a = s.config.advanced;
  const auto& limit = a.time_limit_minutes;
  if (limit && (*limit < 1 || *limit > kMaxTimeLimitMinutes)) return fail(kInvalidTimeLimit);
  if (a.message_rules.size() > kMaxMessageRules ||
      !std::ranges::all_of(a.message_rules, valid_rule_text)) {
    return fail(kInvalidMessageRules);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> validate_strategy_config(const Strategy& strategy) {
  constexpr std::array kChecks = {check_name, check_sizes_and_limits, check_automation, check_legs,
                                  check_time_limit_and_rules};
  for (const auto check : kChecks) {
    if (auto verdict = check(strategy)) return verdict;
  }
  return std::nullopt;
}

}  // namespace zolt::strategy
