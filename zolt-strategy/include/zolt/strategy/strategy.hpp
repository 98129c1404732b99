#pragma once
// The strategy document: what a user configures for one strategy. `StrategyConfig` is the part
// stored as JSON text in the strategy row's `config` column; `Strategy` adds the identity and
// state that live in the row's own columns, and is what commands, the engine and the strategies
// file hold.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <zolt/core/decimal.hpp>
#include <zolt/core/json_reader.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/strategy/advanced_settings.hpp>
#include <zolt/strategy/entry_order.hpp>
#include <zolt/strategy/exit_level.hpp>
#include <zolt/strategy/time_of_day.hpp>

namespace zolt::strategy {

struct StrategyConfig {
  Product product = Product::Mis;
  std::uint32_t lots = 1;  // per entry
  EntryOrder entry_order;
  bool allow_short = false;
  std::optional<TimeWindow> entry_window;           // none: whenever the market is open
  std::optional<TimeOfDay> exit_time;               // positions are closed at this time of day
  std::optional<std::uint32_t> max_open_positions;  // a basket of legs counts as one
  std::optional<std::uint32_t> max_trades_per_day;
  std::optional<Decimal> max_daily_loss;  // rupees
  std::optional<ExitLevel> stop_loss;
  std::optional<ExitLevel> target;
  AdvancedSettings advanced;

  friend bool operator==(const StrategyConfig&, const StrategyConfig&) = default;
};

struct Strategy {
  std::string id;  // "st_" and 12 lower-case hexadecimal digits for new strategies
  std::string name;
  bool enabled = false;  // only an enabled strategy acts on signals
  TradingMode mode = TradingMode::Paper;
  std::optional<std::string> broker_account_id;  // none: the default live account
  std::string webhook_id;  // the last path segment of its webhook address; never the key
  StrategyConfig config;
  UtcTime created_at;
  UtcTime updated_at;

  friend bool operator==(const Strategy&, const Strategy&) = default;
};

// The `config` column text: read with the reader's sentences and their place in the text.
json::JsonResult<StrategyConfig> read_strategy_config(std::string_view text);
// Compact JSON, the 12 members in declared order, nones as null.
std::string write_strategy_config(const StrategyConfig& config);

// A strategy as commands return it: the 20 members in declared order, nones as null. The
// configuration members stand beside the identity ones.
void to_json(nlohmann::ordered_json& json, const Strategy& strategy);
void to_json(nlohmann::ordered_json& json, const StrategyConfig& config);
// The same members as a generic value, whose objects keep their members sorted by name (the
// strategies file, the assistant's tools).
nlohmann::json strategy_to_json(const Strategy& strategy);

// An object; expected "struct Strategy" and "struct Config" when a value is not one. Read a
// strategy sent by the front end with json::decode_value<Strategy>.
json::JsonResult<Strategy> decode_json(json::Node value, std::type_identity<Strategy>);
json::JsonResult<StrategyConfig> decode_json(json::Node value, std::type_identity<StrategyConfig>);

}  // namespace zolt::strategy
