#include <zolt/store/strategy_state.hpp>

#include "row_decoding.hpp"

namespace zolt::store {
namespace {

constexpr std::string_view kGet =
    "SELECT direction FROM strategy_state WHERE strategy_id = ? AND mode = ?";
constexpr std::string_view kSet =
    "INSERT INTO strategy_state (strategy_id, mode, direction, updated_at) VALUES (?, ?, ?, ?) "
    "ON CONFLICT (strategy_id, mode) DO UPDATE SET direction = excluded.direction, updated_at = "
    "excluded.updated_at";

}  // namespace

Task<StoreResult<Direction>> get_strategy_direction(Store store, std::string strategy_id,
                                                    TradingMode mode) {
  auto read = [strategy_id = std::move(strategy_id), mode](sql::Connection& connection) {
    auto stored =
        rows::fetch_value<std::string>(connection, kGet, strategy_id, trading_mode_text(mode));
    if (!stored) return StoreResult<Direction>(std::unexpect, std::move(stored.error()));
    const auto direction = json::detail::enum_value<Direction>(stored->value_or(""));
    return StoreResult<Direction>(direction.value_or(Direction::Flat));
  };
  co_return co_await store.pool().run(std::move(read));
}

Task<StoreResult<void>> set_strategy_direction(Store store, std::string strategy_id,
                                               TradingMode mode, Direction direction) {
  auto write = [strategy_id = std::move(strategy_id), mode, direction,
                now = store.pool().clock().now_ms()](sql::Connection& connection) {
    return rows::execute(connection, kSet, strategy_id, trading_mode_text(mode),
                         json::enum_text(direction), now);
  };
  co_return co_await store.pool().run(std::move(write));
}

}  // namespace zolt::store
