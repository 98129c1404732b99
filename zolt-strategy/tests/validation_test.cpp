#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <zolt/strategy/validation.hpp>

namespace zolt::strategy {
namespace {

Decimal dec(std::string_view text) { return *Decimal::parse(text); }
TimeOfDay at(std::string_view text) { return *TimeOfDay::parse(text); }
ExitLevel points(std::string_view value) { return {ExitUnit::Points, dec(value)}; }
ExitLevel percent(std::string_view value) { return {ExitUnit::Percent, dec(value)}; }
TrailingStop trail(TrailStyle style, ExitLevel trail_by) { return {points("5"), trail_by, style}; }

// A strategy that passes every rule: a name, one lot, nothing else set.
Strategy plain() {
  Strategy s;
  s.id = "st_0a1b2c3d4e5f";
  s.name = "Nifty";
  s.webhook_id = "wh1";
  s.config.lots = 1;
  return s;
}

LegTemplate leg(LegDirection when, LegKind kind, Side side) {
  LegTemplate out;
  out.when = when;
  out.instrument = kind;
  out.side = side;
  out.lots = 1;
  return out;
}

using Change = std::function<void(Strategy&)>;

std::string leg_message(std::string_view message, int n) {
  return fmt::format(fmt::runtime(message), n);
}

void set_name(Strategy& s, std::string name) { s.name = std::move(name); }

struct Case {
  std::string_view title;
  Change change;
  std::optional<std::string> refusal;
};

std::string repeated(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

void check(std::initializer_list<Case> cases) {
  for (const auto& c : cases) {
    auto s = plain();
    c.change(s);
    EXPECT_EQ(validate_strategy_config(s), c.refusal) << c.title;
  }
}

const std::string kName(kInvalidName);
const std::string kLots(kInvalidLots);

TEST(StrategyValidation, NameLotsLevelsWindowAndOffset) {
  check({
      {"plain strategy", [](Strategy&) {}, std::nullopt},
      {"empty name", [](Strategy& s) { set_name(s, ""); }, kName},
      {"spaces only", [](Strategy& s) { set_name(s, "   "); }, kName},
      {"unicode blanks only", [](Strategy& s) { set_name(s, "\u00A0\u3000\t"); }, kName},
      {"58 with a space at each end",
       [](Strategy& s) { set_name(s, " " + repeated("a", 58) + " "); }, std::nullopt},
      {"61 characters", [](Strategy& s) { set_name(s, repeated("a", 61)); }, kName},
      {"61 with 59 spaces at the ends",
       [](Strategy& s) { set_name(s, repeated(" ", 30) + "a" + repeated(" ", 29) + "\n"); }, kName},
      {"40 devanagari", [](Strategy& s) { set_name(s, repeated("\u0928", 40)); }, std::nullopt},
      {"60 devanagari", [](Strategy& s) { set_name(s, repeated("\u0928", 60)); }, std::nullopt},
      {"61 devanagari", [](Strategy& s) { set_name(s, repeated("\u0928", 61)); }, kName},
      {"lots 0", [](Strategy& s) { s.config.lots = 0; }, kLots},
      {"lots 10001", [](Strategy& s) { s.config.lots = 10'001; }, kLots},
      {"lots 10000", [](Strategy& s) { s.config.lots = 10'000; }, std::nullopt},
      {"stop-loss 0 points with a valid target",
       [](Strategy& s) {
         s.config.stop_loss = points("0");
         s.config.target = points("10");
       },
       std::string(kInvalidExitLevels)},
      {"target below zero", [](Strategy& s) { s.config.target = percent("-1"); },
       std::string(kInvalidExitLevels)},
      {"stop-loss 0.01 percent", [](Strategy& s) { s.config.stop_loss = percent("0.01"); },
       std::nullopt},
      {"daily loss 0", [](Strategy& s) { s.config.max_daily_loss = dec("0.00"); },
       std::string(kInvalidDailyLoss)},
      {"daily loss 500", [](Strategy& s) { s.config.max_daily_loss = dec("500"); }, std::nullopt},
      {"window with equal ends",
       [](Strategy& s) {
         s.config.entry_window = TimeWindow{at("09:20:00"), at("09:20")};
       },
       std::string(kInvalidEntryWindow)},
      {"window across midnight",
       [](Strategy& s) {
         s.config.entry_window = TimeWindow{at("15:00"), at("09:15")};
       },
       std::string(kInvalidEntryWindow)},
      {"window one nanosecond long",
       [](Strategy& s) {
         s.config.entry_window = TimeWindow{at("09:20"), at("09:20:00.000000001")};
       },
       std::nullopt},
      {"limit offset 1000", [](Strategy& s) { s.config.entry_order = {EntryOrder::Limit{1000}}; },
       std::nullopt},
      {"limit offset 1001", [](Strategy& s) { s.config.entry_order = {EntryOrder::Limit{1001}}; },
       std::string(kLimitOffsetTooLarge)},
      {"first failing rule wins",
       [](Strategy& s) {
         s.config.lots = 0;
         s.config.entry_order = {EntryOrder::Limit{1001}};
       },
       kLots},
  });
}

TEST(StrategyValidation, LegsAutomationSlicingAndTrailingStops) {
  const auto eleven_legs = [](Strategy& s) {
    s.config.advanced.legs.assign(11, leg(LegDirection::Long, LegKind::Ce, Side::Buy));
    s.config.advanced.legs[0].hedge = true;
  };
  const TimedEntry timed{at("09:20"), HookAction::Buy, "NIFTY", std::nullopt, {1, 2, 3, 4, 5}};
  check({
      {"11 legs, one also a bad hedge", eleven_legs, std::string(kTooManyLegs)},
      {"10 legs",
       [](Strategy& s) {
         s.config.advanced.legs.assign(10, leg(LegDirection::Long, LegKind::Ce, Side::Buy));
       },
       std::nullopt},
      {"market entry with a timed entry",
       [&](Strategy& s) { s.config.advanced.timed_entry = timed; },
       std::string(kAutomatedEntryNeedsLimit)},
      {"market entry with a range breakout",
       [](Strategy& s) {
         s.config.advanced.range_breakout = RangeBreakout{at("09:15"), at("09:30"), "NIFTY", {}};
       },
       std::string(kAutomatedEntryNeedsLimit)},
      {"limit entry with a timed entry",
       [&](Strategy& s) {
         s.config.entry_order = {EntryOrder::Limit{0}};
         s.config.advanced.timed_entry = timed;
       },
       std::nullopt},
      {"500 slices an hour apart without a cap",
       [](Strategy& s) {
         s.config.advanced.slicing = Slicing{500, 3600, std::nullopt};
       },
       std::nullopt},
      {"501 slices",
       [](Strategy& s) {
         s.config.advanced.slicing = Slicing{501, 0, std::nullopt};
       },
       std::string(kInvalidSlicing)},
      {"3601 seconds apart",
       [](Strategy& s) {
         s.config.advanced.slicing = Slicing{2, 3601, std::nullopt};
       },
       std::string(kInvalidSlicing)},
      {"a cap of 0",
       [](Strategy& s) {
         s.config.advanced.slicing = Slicing{2, 1, 0};
       },
       std::string(kInvalidSlicing)},
      {"lock trail in points",
       [](Strategy& s) { s.config.advanced.trailing = trail(TrailStyle::Lock, points("20")); },
       std::string(kLockTrailInPoints)},
      {"lock trail in percent",
       [](Strategy& s) { s.config.advanced.trailing = trail(TrailStyle::Lock, percent("50")); },
       std::nullopt},
      {"peak trail in points",
       [](Strategy& s) { s.config.advanced.trailing = trail(TrailStyle::Peak, points("20")); },
       std::nullopt},
  });
}

TEST(StrategyValidation, LegRulesNameTheLegAndRunTrailsFirst) {
  const auto sold = [](LegDirection when, LegKind kind) { return leg(when, kind, Side::Sell); };
  const auto hedge = [](LegDirection when, LegKind kind, Side side = Side::Buy) {
    auto out = leg(when, kind, side);
    out.hedge = true;
    return out;
  };
  const auto locked = [](std::optional<LockReentry> reentry) {
    auto out = leg(LegDirection::Long, LegKind::Ce, Side::Sell);
    out.trailing = trail(TrailStyle::Lock, percent("60"));
    out.after_lock = AfterLock{reentry, false};
    return out;
  };
  const auto legs = [](std::vector<LegTemplate> list) {
    return [list](Strategy& s) { s.config.advanced.legs = list; };
  };
  auto lock_in_points = locked(std::nullopt);
  lock_in_points.trailing = trail(TrailStyle::Lock, points("20"));
  auto peak_after_lock = locked(std::nullopt);
  peak_after_lock.trailing = trail(TrailStyle::Peak, percent("20"));
  auto no_trail_after_lock = locked(std::nullopt);
  no_trail_after_lock.trailing.reset();
  using L = LegDirection;
  using K = LegKind;
  check({
      {"leg 3 lock in points before the faults of legs 1 and 2",
       legs({peak_after_lock, hedge(L::Long, K::Pe), lock_in_points}),
       leg_message(kLegLockTrailInPoints, 3)},
      {"after-lock with a peak trail", legs({sold(L::Long, K::Pe), peak_after_lock}),
       leg_message(kLegAfterLockNeedsLockTrail, 2)},
      {"after-lock without a trail", legs({no_trail_after_lock}),
       leg_message(kLegAfterLockNeedsLockTrail, 1)},
      {"after-lock without a rule", legs({locked(std::nullopt)}), std::nullopt},
      {"cool-off of 0 minutes", legs({locked(LockReentry{LockReentry::CoolOff{0}})}),
       leg_message(kLegCoolOffRange, 1)},
      {"cool-off of 1440 minutes", legs({locked(LockReentry{LockReentry::CoolOff{1440}})}),
       std::nullopt},
      {"cool-off of 1441 minutes", legs({locked(LockReentry{LockReentry::CoolOff{1441}})}),
       leg_message(kLegCoolOffRange, 1)},
      {"premium move of 0 points", legs({locked(LockReentry{LockReentry::PremiumMove{dec("0")}})}),
       leg_message(kLegReentryPoints, 1)},
      {"underlying move of -1 points",
       legs({locked(LockReentry{LockReentry::UnderlyingMove{dec("-1")}})}),
       leg_message(kLegReentryPoints, 1)},
      {"premium move of 0.05 points",
       legs({locked(LockReentry{LockReentry::PremiumMove{dec("0.05")}})}), std::nullopt},
      {"bought CE hedge with a sold CE for the same signal",
       legs({hedge(L::Long, K::Ce), sold(L::Long, K::Ce)}), std::nullopt},
      {"hedge partner for the other signal", legs({sold(L::Long, K::Ce), hedge(L::Short, K::Ce)}),
       leg_message(kLegInvalidHedge, 2)},
      {"hedge partner of the other type", legs({hedge(L::Long, K::Ce), sold(L::Long, K::Pe)}),
       leg_message(kLegInvalidHedge, 1)},
      {"sold hedge", legs({sold(L::Long, K::Pe), hedge(L::Long, K::Pe, Side::Sell)}),
       leg_message(kLegInvalidHedge, 2)},
      {"bought FUT hedge", legs({sold(L::Long, K::Fut), hedge(L::Long, K::Fut)}),
       leg_message(kLegInvalidHedge, 2)},
      {"leg 1's hedge fault before leg 2's after-lock fault",
       legs({hedge(L::Long, K::Pe), no_trail_after_lock}), leg_message(kLegInvalidHedge, 1)},
  });
}

TEST(StrategyValidation, TimeLimitAndMessageMapping) {
  const auto rule = [](std::string text) {
    return MessageRule{std::move(text), MessageMatch::Exact, MessageAction::Buy};
  };
  const auto rules = [](std::vector<MessageRule> list) {
    return [list](Strategy& s) { s.config.advanced.message_rules = list; };
  };
  const std::string kRules(kInvalidMessageRules);
  check({
      {"time limit 10080", [](Strategy& s) { s.config.advanced.time_limit_minutes = 10'080; },
       std::nullopt},
      {"time limit 10081", [](Strategy& s) { s.config.advanced.time_limit_minutes = 10'081; },
       std::string(kInvalidTimeLimit)},
      {"time limit 0", [](Strategy& s) { s.config.advanced.time_limit_minutes = 0; },
       std::string(kInvalidTimeLimit)},
      {"50 rules", rules(std::vector(50, rule("BUY NIFTY"))), std::nullopt},
      {"51 rules", rules(std::vector(51, rule("BUY NIFTY"))), kRules},
      {"only punctuation", rules({rule("BUY"), rule("*** !!")}), kRules},
      {"only an emoji", rules({rule("\xF0\x9F\x9A\x80")}), kRules},
      {"200 characters", rules({rule("B" + repeated("\u0928", 199))}), std::nullopt},
      {"201 characters", rules({rule(repeated("b", 201))}), kRules},
  });
}

}  // namespace
}  // namespace zolt::strategy
