#pragma once
// One signal for one strategy as the engine holds it: in the alert queue, a strategy's queue,
// the deferred follow-up list and the approval list. Moved whole from queue to queue.
#include <cstdint>
#include <optional>
#include <string>
#include <zolt/core/decimal.hpp>
#include <zolt/core/time.hpp>
#include <zolt/store/strategy_state.hpp>
#include <zolt/strategy/hook_action.hpp>

namespace zolt::engine {

// The fields of one parsed alert that the engine reads.
struct AlertSignal {
  std::string symbol;
  std::optional<std::string> exchange;  // an exchange code, possibly followed by "_" and more
  std::optional<std::string> id;        // beginning "zolt:": a signal the engine made itself
  std::optional<Decimal> price;
  std::optional<Decimal> quantity;
  std::optional<store::Direction> position;
  strategy::HookAction action = strategy::HookAction::Buy;

  friend bool operator==(const AlertSignal&, const AlertSignal&) = default;
};

struct QueuedSignal {
  std::string strategy_id;
  AlertSignal signal;
  std::int64_t alert_id = 0;  // the id of its `alert` row
  UtcTime received_at;

  friend bool operator==(const QueuedSignal&, const QueuedSignal&) = default;
};

}  // namespace zolt::engine
