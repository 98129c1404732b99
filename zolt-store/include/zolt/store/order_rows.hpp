#pragma once
// The stored order records: the intent the engine decided, and the decoders of order_intent,
// broker_order and the open-intent join rows.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <zolt/broker/broker_order.hpp>
#include <zolt/broker/order_request.hpp>
#include <zolt/core/decimal.hpp>
#include <zolt/core/json_reader.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/sql/statement.hpp>

namespace zolt::store {

enum class IntentPurpose { Entry, Exit, StopLoss, Target, SquareOff, KillSwitch, Manual };
constexpr auto json_enum_texts(std::type_identity<IntentPurpose>) {
  using E = json::EnumText<IntentPurpose>;
  return std::array{
      E{IntentPurpose::Entry, "entry"},          E{IntentPurpose::Exit, "exit"},
      E{IntentPurpose::StopLoss, "stop_loss"},   E{IntentPurpose::Target, "target"},
      E{IntentPurpose::SquareOff, "square_off"}, E{IntentPurpose::KillSwitch, "kill_switch"},
      E{IntentPurpose::Manual, "manual"}};
}

// Created, sent and placed intents are open; failed and blocked ones are not.
enum class IntentStatus { Created, Sent, Placed, Failed, Blocked };
constexpr auto json_enum_texts(std::type_identity<IntentStatus>) {
  using E = json::EnumText<IntentStatus>;
  return std::array{E{IntentStatus::Created, "created"}, E{IntentStatus::Sent, "sent"},
                    E{IntentStatus::Placed, "placed"}, E{IntentStatus::Failed, "failed"},
                    E{IntentStatus::Blocked, "blocked"}};
}

std::string_view intent_status_str(IntentStatus status);

// One order the program decided to send. The intent id is also the order's tag at the broker.
struct OrderIntent {
  std::string id;
  std::optional<std::int64_t> alert_id;
  std::optional<std::string> strategy_id;  // none for manual orders
  std::optional<std::string> account_id;   // the live account it went to
  TradingMode mode = TradingMode::Paper;
  broker::OrderRequest request;  // validity DAY, tag the intent id
  IntentPurpose purpose = IntentPurpose::Entry;
  IntentStatus status = IntentStatus::Created;
  std::optional<std::string> broker_order_id;
  std::optional<std::string> error;
  UtcTime created_at;
  UtcTime updated_at;

  friend bool operator==(const OrderIntent&, const OrderIntent&) = default;
};

// An open intent with what its broker order (joined by mode and broker order id) says.
struct OpenIntentRow {
  OrderIntent intent;
  std::optional<OrderStatus> order_status;  // none without a joined broker order
  std::uint32_t order_quantity = 0;         // the intent's own quantity without one
  std::uint32_t order_filled = 0;           // 0 without one
  std::optional<Decimal> order_price;       // the intent's own price without one

  friend bool operator==(const OpenIntentRow&, const OpenIntentRow&) = default;
};

// Decoders of whole rows. Enum texts must match exactly ("bad enum value ..."), the mode is
// "live" or "paper" and the exchange one of the eight codes ("bad value ..."), prices decimals
// ("bad decimal ..."); quantities are the low 32 bits of the stored integers; times outside the
// calendar range read as the epoch. The first column that does not decode is the Corrupt error.
StoreResult<OrderIntent> order_intent_from_row(const sql::Row& row);
StoreResult<broker::BrokerOrder> broker_order_from_row(const sql::Row& row);
// An order_intent row with the join's order_status, order_quantity, order_filled, order_price.
StoreResult<OpenIntentRow> open_intent_from_row(const sql::Row& row);

}  // namespace zolt::store
