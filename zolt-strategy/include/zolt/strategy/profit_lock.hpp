#pragma once
// Profit locks: the lock on a strategy's combined open P&L, and what a leg does after its
// "Keep % of the best profit" trail has closed it.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
#include <variant>
#include <zolt/core/decimal.hpp>
#include <zolt/core/json_reader.hpp>

namespace zolt::strategy {

// Once the highest combined open P&L reaches `lock_at` rupees, every position is closed when the
// P&L falls to the floor: `lock_to`, raised by `trail_by` for every whole `trail_every` the
// highest P&L is above `lock_at` (only when both are set and `trail_every` is above zero).
struct MtmLock {
  Decimal lock_at;
  Decimal lock_to;
  std::optional<Decimal> trail_every;
  std::optional<Decimal> trail_by;

  friend bool operator==(const MtmLock&, const MtmLock&) = default;
};

// How a leg closed by its profit lock is re-entered, on the same contract.
struct LockReentry {
  // After `minutes`, if the price is still on the leg's favourable side of the exit price.
  struct CoolOff {
    std::uint32_t minutes;
    friend bool operator==(const CoolOff&, const CoolOff&) = default;
  };
  // Once the contract's price has moved `points` past the exit price in the leg's favour.
  struct PremiumMove {
    Decimal points;
    friend bool operator==(const PremiumMove&, const PremiumMove&) = default;
  };
  // Once the underlying index has moved `points` from its level at the exit, in the leg's favour.
  struct UnderlyingMove {
    Decimal points;
    friend bool operator==(const UnderlyingMove&, const UnderlyingMove&) = default;
  };

  std::variant<CoolOff, PremiumMove, UnderlyingMove> kind;

  friend bool operator==(const LockReentry&, const LockReentry&) = default;
};

struct AfterLock {
  std::optional<LockReentry> reentry;  // none: the leg is not re-entered
  bool roll = false;                   // reopen on the next expiry when the expiry roll is due

  friend bool operator==(const AfterLock&, const AfterLock&) = default;
};

json::JsonResult<MtmLock> decode_json(json::Node value, std::type_identity<MtmLock>);
// An object tagged by "mode": "cool_off" with "minutes", "premium_move" or "underlying_move"
// with "points".
json::JsonResult<LockReentry> decode_json(json::Node value, std::type_identity<LockReentry>);
json::JsonResult<AfterLock> decode_json(json::Node value, std::type_identity<AfterLock>);

// The trail members and an AfterLock's "reentry" are left out when none; "roll" always written.
void to_json(nlohmann::ordered_json& json, const MtmLock& lock);
void to_json(nlohmann::ordered_json& json, const LockReentry& reentry);
void to_json(nlohmann::ordered_json& json, const AfterLock& after_lock);

}  // namespace zolt::strategy
