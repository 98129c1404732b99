#pragma once
// What the engine tells the rest of the program: one broadcast of events, fanned out by the
// trading runtime to the front end, the local API stream and notifications.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <zolt/core/decimal.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::engine {

inline constexpr std::size_t kEngineEventCapacity = 512;

enum class NoticeLevel : std::uint8_t { Info = 0, Warning = 1, Error = 2 };

struct AlertProcessed {
  std::int64_t alert_id = 0;
  friend bool operator==(const AlertProcessed&, const AlertProcessed&) = default;
};
struct OrdersChanged {
  TradingMode mode = TradingMode::Paper;
  friend bool operator==(const OrdersChanged&, const OrdersChanged&) = default;
};
struct PositionsChanged {
  std::optional<TradingMode> mode;
  friend bool operator==(const PositionsChanged&, const PositionsChanged&) = default;
};
struct ApprovalsChanged {
  friend bool operator==(const ApprovalsChanged&, const ApprovalsChanged&) = default;
};
struct ExecutorsChanged {
  friend bool operator==(const ExecutorsChanged&, const ExecutorsChanged&) = default;
};
struct KillSwitchEvent {
  TradingMode mode = TradingMode::Paper;
  std::string scope;
  std::string reason;
  friend bool operator==(const KillSwitchEvent&, const KillSwitchEvent&) = default;
};
struct Notice {
  NoticeLevel level = NoticeLevel::Info;
  std::string message;
  friend bool operator==(const Notice&, const Notice&) = default;
};
struct Filled {
  TradingMode mode = TradingMode::Paper;
  std::optional<std::string> strategy_id;
  std::optional<std::string> purpose;
  InstrumentKey contract;
  Side side = Side::Buy;
  std::uint32_t quantity = 0;
  Decimal price;
  friend bool operator==(const Filled&, const Filled&) = default;
};

// The kinds in the order of their tags.
using EngineEvent = std::variant<AlertProcessed, OrdersChanged, PositionsChanged, ApprovalsChanged,
                                 ExecutorsChanged, KillSwitchEvent, Notice, Filled>;

}  // namespace zolt::engine
