#pragma once
// Which way a leg-based strategy's basket faces, per strategy and mode.
#include <array>
#include <string>
#include <type_traits>
#include <zolt/core/json_reader.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/store.hpp>

namespace zolt::store {

enum class Direction { Long, Short, Flat };
constexpr auto json_enum_texts(std::type_identity<Direction>) {
  using E = json::EnumText<Direction>;
  return std::array{E{Direction::Long, "long"}, E{Direction::Short, "short"},
                    E{Direction::Flat, "flat"}};
}

// Flat without a row (and for any stored text but "long" and "short").
Task<StoreResult<Direction>> get_strategy_direction(Store store, std::string strategy_id,
                                                    TradingMode mode);

// Creates or overwrites the row, stamped with the store clock's time.
Task<StoreResult<void>> set_strategy_direction(Store store, std::string strategy_id,
                                               TradingMode mode, Direction direction);

}  // namespace zolt::store
