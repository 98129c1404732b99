#pragma once
// The records of the engine tables that the order path, the exits and stops, the signal
// handling, the baskets and the executors keep. Each holds what the engine core and its
// neighbours read of it; the parts that maintain a table add to its record.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>
#include <zolt/core/clock.hpp>
#include <zolt/core/decimal.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/engine/position_key.hpp>
#include <zolt/engine/queued_signal.hpp>

namespace zolt::engine {

// An exit order just sent for a position.
struct TrackedOrder {
  std::string order_id;  // the intent id, which is the order tag
  SteadyTime at;
  std::uint32_t quantity = 0;
  bool not_placed = false;  // sent without a clear answer yet
};

// A follow-up signal (re-entry, roll) waiting for its time.
struct DeferredSignal {
  QueuedSignal signal;
  UtcTime due;
  std::uint64_t queued_at_count = 0;  // the strategy's signal count when it was queued
};

struct StopOrderMark {
  SteadyTime at;
};

struct StopOrderRecord {
  std::string order_id;
  std::optional<Decimal> trigger_price;
};

// The day roll's remembered IST date with the once-a-day clock duties done on it.
struct DayDuties {
  std::optional<std::chrono::year_month_day> day;
  std::set<std::string> daily_duties;  // keys of the duties done
};

// One basket of legs opened by one strategy signal.
struct Basket {
  std::string key;
  std::string strategy_id;
  TradingMode mode = TradingMode::Paper;
};

// A price trigger waiting to enter; described to the user as "Waiting to enter: {}".
struct PendingEntry {
  std::string id;
  std::string strategy_id;
  TradingMode mode = TradingMode::Paper;
  std::string description;
};

// A basket leg closed for now that may come back (re-entry, roll).
struct ParkedLeg {
  std::string key;
  std::string strategy_id;
  TradingMode mode = TradingMode::Paper;
  std::uint32_t leg = 0;  // its template's position in the strategy's legs
};

// A signal or a manual basket waiting for the user's approval in semi-automatic mode.
struct PendingApproval {
  std::string id;
  std::string strategy_id;
  TradingMode mode = TradingMode::Paper;
  std::string summary;
  UtcTime received_at;
  UtcTime expires_at;
};
struct ManualBasketRequest {
  std::string label;
};
struct ApprovalEntry {
  PendingApproval approval;
  std::variant<QueuedSignal, ManualBasketRequest> run;
};

// A running or finished executor (TWAP, grid, DCA).
class Executor {
 public:
  virtual ~Executor() = default;
  // None while it runs.
  virtual std::optional<std::string> end_text() const = 0;
};
struct ExecutorEntry {
  std::string id;
  std::string strategy_id;
  InstrumentKey contract;
  TradingMode mode = TradingMode::Paper;
  Product product = Product::Mis;
  std::shared_ptr<Executor> executor;
};

// An executor child order whose send ended with an unclear outcome.
struct ExecutorSlice {
  std::string executor_id;
  std::string order_tag;
  UtcTime at;
  std::string child_id;
};

// The broker stop-loss order of a position still to be looked up at the broker.
struct StopLookup {
  std::string intent_id;
  std::optional<SteadyTime> last_lookup;
};

// An exit held back because the position's broker stop-loss is in doubt.
struct HeldExit {
  SteadyTime began;
  SteadyTime last_seen;
  std::string reason;
};

// An exit the engine still owes a position; tried again when `next_try` comes.
struct OwedExit {
  std::string purpose;
  std::string reason;
  SteadyTime since;
  SteadyTime next_try;
};

struct PositionNote {
  std::vector<std::string> notes;
};

// A limit order the engine re-prices while it does not fill.
struct ChaseEntry {
  InstrumentKey key;
  std::string account_id;
  Side side = Side::Buy;
  Decimal limit_price;
  SteadyTime priced_at;
  std::uint32_t attempts = 0;
  bool not_entry = false;
  bool stopped = false;
};

// One live order the pre-trade checks remember for the duplicate test.
struct RecentOrder {
  std::string duplicate_key;
  SteadyTime at;
};

// The latest entry signal of a strategy in a mode.
struct LastEntrySignal {
  std::int64_t alert_id = 0;
  UtcTime at;
};

}  // namespace zolt::engine
