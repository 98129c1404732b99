#pragma once
// The engine's copy of the account-wide limits, and the price-tick handler's chase settings.
#include <chrono>
#include <cstdint>
#include <optional>
#include <zolt/core/decimal.hpp>
#include <zolt/strategy/time_of_day.hpp>

namespace zolt::engine {

inline constexpr std::uint32_t kDefaultOrdersPerSecond = 8;

struct TradingSettings {
  std::optional<std::uint32_t> max_orders_per_day_live;
  std::optional<std::uint32_t> max_working_orders_live;
  std::chrono::milliseconds duplicate_window{3000};
  std::optional<Decimal> max_order_value_live;
  std::optional<strategy::TimeOfDay> square_off_time;  // MIS
  std::optional<strategy::TimeOfDay> mcx_square_off_time = strategy::TimeOfDay::from_hms(23, 0, 0);
  std::optional<strategy::TimeOfDay> delta_square_off_time;
  std::optional<Decimal> max_daily_loss_live;
  std::optional<Decimal> max_daily_loss_paper;
  std::optional<Decimal> daily_profit_target_live;
  std::optional<Decimal> daily_profit_target_paper;
  std::optional<strategy::TimeOfDay> expiry_exit_time;
  std::optional<strategy::TimeOfDay> fo_session_end;
  std::uint32_t orders_per_second = kDefaultOrdersPerSecond;
  bool paper_when_closed = false;

  friend bool operator==(const TradingSettings&, const TradingSettings&) = default;
};

// How the price-tick handler chases a working limit order: re-priced after `after`, by the
// first decimal of a pair for one kind of order and the second for the other, at most
// `attempts` times.
struct ChaseSettings {
  std::chrono::milliseconds after{2000};
  Decimal first_step_a{1};
  Decimal first_step_b{5};
  Decimal second_step_a{3};
  Decimal second_step_b{15};
  std::uint32_t attempts = 5;

  friend bool operator==(const ChaseSettings&, const ChaseSettings&) = default;
};

}  // namespace zolt::engine
