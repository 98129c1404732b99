#pragma once
// The seam between the engine core and the parts built on it: signal handling, the order path,
// the exits, stops and clock duties, the baskets and the executors. The core (its tasks, the
// one-second tick, the kill switch, flattening, the daily limits) calls them only through these
// function objects, which the trading runtime fills in before the engine's tasks start and tests
// fill with fakes. A duty left empty is skipped; an operation left empty answers that it is not
// available in this build.
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>
#include <zolt/broker/broker_order.hpp>
#include <zolt/broker/order_api.hpp>
#include <zolt/broker/order_request.hpp>
#include <zolt/broker/price_tick.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/engine/engine_records.hpp>
#include <zolt/engine/exit_request.hpp>
#include <zolt/engine/position_key.hpp>
#include <zolt/engine/queued_signal.hpp>
#include <zolt/store/order_rows.hpp>

namespace zolt::engine {

struct Trader;
using TraderPtr = std::shared_ptr<Trader>;

inline constexpr std::string_view kNotInThisBuild = "not available in this build";

// One order the engine is to send and record as an order intent; its id is its tag.
struct OrderIntentRequest {
  std::optional<std::int64_t> alert_id;
  std::optional<std::string> basket_label;
  std::string strategy_id;
  TradingMode mode = TradingMode::Paper;
  std::optional<bool> opens;  // none: worked out from the open positions
  store::IntentPurpose purpose = store::IntentPurpose::Entry;
  std::string tag;
  broker::OrderRequest request;
};

struct SubmitPlaced {
  std::string intent_id;
};
struct SubmitBlocked {
  std::string reason;  // the pre-trade checks' refusal; nothing was stored
};
struct SubmitFailed {
  std::string text;
};
using SubmitOutcome = std::variant<SubmitPlaced, SubmitBlocked, SubmitFailed>;

// The answer of a position's broker stop-loss routine.
struct StopRoutineAnswer {
  std::optional<std::string> error;
  bool settled = false;  // clear: the stop could not be worked on this time
};

using TextResult = std::expected<void, std::string>;
// A duty of the one-second tick, given the pass's time.
using TickDuty = std::function<Task<void>(TraderPtr, UtcTime)>;

struct EngineHooks {
  // Signal handling of one queued signal, under its strategy's lock, with the stale note when it
  // waited too long: handles it, records the alert's outcome and publishes it.
  std::function<Task<void>(TraderPtr, QueuedSignal, std::optional<std::string>)>
      handle_queued_signal;

  // Order path.
  std::function<Task<SubmitOutcome>(TraderPtr, OrderIntentRequest)> submit_order_intent;
  std::function<Task<TextResult>(TraderPtr, std::shared_ptr<broker::OrderApi>, std::string,
                                 TradingMode)>
      cancel_broker_order;
  // Applies one broker order report; takes the report lock around its recording only.
  std::function<Task<TextResult>(TraderPtr, broker::BrokerOrder)> apply_order_report_locked;
  std::function<Task<void>(TraderPtr)> catch_up_live_orders;
  // An order of the account as the engine's own, completed from the store when its tag is
  // missing; a failure text when that cannot be told.
  std::function<Task<std::expected<broker::BrokerOrder, std::string>>(TraderPtr,
                                                                      broker::BrokerOrder)>
      identify_own_order;
  // Fetches the account's order book within the limit and settles the engine's orders in it.
  std::function<Task<TextResult>(TraderPtr, std::string, std::chrono::milliseconds)>
      resolve_orders_from_book;

  // Exits, stops and clock duties.
  std::function<Task<ExitOutcome>(ExitRequest, TraderPtr, std::string, InstrumentKey, TradingMode,
                                  Product, store::IntentPurpose)>
      engine_exit_position;
  // The tick handling after the engine's own once-a-second daily risk check, on every tick.
  std::function<Task<void>(TraderPtr, broker::PriceTick)> on_price_tick;
  // The clock duties after the engine's own day roll (which empties the day's kills and exit
  // records when it rolls); not called when the roll fails.
  std::function<Task<TextResult>(TraderPtr, UtcTime)> run_clock_duties;
  // The broker stop-loss routine of a position: delay, check-first switch.
  std::function<Task<StopRoutineAnswer>(TraderPtr, PositionKey, std::chrono::milliseconds, bool)>
      exit_after_delay;

  // Installs the parked legs stored in the setting `engine.parked_legs` that the strategies still
  // trade, and stores the list back; never fails: an unreadable value leaves none (logged).
  std::function<Task<void>(TraderPtr)> load_parked_legs;
  // Stores the whole parked-leg list as the setting `engine.parked_legs`; logs its own failure.
  std::function<Task<void>(TraderPtr, std::vector<ParkedLeg>)> save_parked_legs;
  // Appends the approval's audit event of `kind` ("approval.dropped" ...).
  std::function<Task<TextResult>(TraderPtr, ApprovalEntry, std::string)> record_approval_audit;

  // Executors: tells every running executor in scope (mode, and the strategy unless the scope
  // is "global") to stop with the reason, cancels their working child orders and records the
  // ended ones.
  std::function<Task<void>(TraderPtr, TradingMode, std::string, std::string)> stop_executors;

  // The duties of the one-second tick, in the order they run; the broker stop-loss retries run
  // between `deferred_signals` and `kill_sweep`.
  TickDuty step_executors;
  TickDuty basket_legs;
  TickDuty deferred_signals;
  TickDuty kill_sweep;
  TickDuty owed_exits;
  TickDuty closing_auction_exits;
};

}  // namespace zolt::engine
