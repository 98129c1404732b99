#include <zolt/core/json_reader.hpp>
#include <zolt/store/positions.hpp>

#include "row_decoding.hpp"

namespace zolt::store {
namespace {

constexpr std::string_view kGet =
    "SELECT * FROM position WHERE mode = ? AND strategy_id = ? AND exchange = ? AND "
    "tradingsymbol = ? AND product = ?";

constexpr std::string_view kUpsert =
    "INSERT INTO position (mode, strategy_id, exchange, tradingsymbol, product, net_quantity, "
    "average_price, realised_pnl, stop_price, target_price, best_price, broker_stop_id, "
    "opened_at, entry_price, exit_price, exit_quantity, closed_at, leg, updated_at) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
    "ON CONFLICT (mode, strategy_id, exchange, tradingsymbol, product) DO UPDATE SET "
    "net_quantity = excluded.net_quantity, average_price = excluded.average_price, "
    "realised_pnl = excluded.realised_pnl, stop_price = excluded.stop_price, "
    "target_price = excluded.target_price, best_price = excluded.best_price, "
    "opened_at = excluded.opened_at, entry_price = excluded.entry_price, "
    "exit_price = excluded.exit_price, exit_quantity = excluded.exit_quantity, "
    "closed_at = excluded.closed_at, "
    "leg = CASE WHEN excluded.net_quantity = 0 THEN NULL ELSE COALESCE(excluded.leg, position.leg) "
    "END, "
    "updated_at = excluded.updated_at";

constexpr std::string_view kSetBrokerStop =
    "UPDATE position SET broker_stop_id = ? "
    "WHERE mode = ? AND strategy_id = ? AND exchange = ? AND tradingsymbol = ? AND product = ?";

constexpr std::string_view kLoad =
    "SELECT * FROM position WHERE (? IS NULL OR mode = ?) ORDER BY updated_at DESC";

}  // namespace

Task<StoreResult<std::optional<Position>>> get_position(Store store, TradingMode mode,
                                                        std::string strategy_id, InstrumentKey key,
                                                        Product product) {
  auto query = [mode, strategy_id = std::move(strategy_id), key = std::move(key),
                product](sql::Connection& connection) {
    return rows::decode_first(connection, kGet, position_from_row, trading_mode_text(mode),
                              strategy_id, exchange_code_text(key.exchange), key.tradingsymbol,
                              json::enum_text(product));
  };
  co_return co_await store.pool().run(std::move(query));
}

Task<StoreResult<void>> upsert_position(Store store, Position position) {
  auto write = [p = std::move(position)](sql::Connection& connection) {
    const auto& net = p.position;
    std::optional<std::int64_t> leg;
    if (net.net_quantity != 0 && p.leg) leg = *p.leg;
    return rows::execute(connection, kUpsert, trading_mode_text(net.mode), p.strategy_id,
                         exchange_code_text(net.key.exchange), net.key.tradingsymbol,
                         json::enum_text(net.product), net.net_quantity, net.average_price.text(),
                         net.realised_pnl.text(), rows::decimal_text(p.stop_price),
                         rows::decimal_text(p.target_price), rows::decimal_text(p.best_price),
                         p.broker_stop_id, rows::time_ms(p.opened_at),
                         rows::decimal_text(p.entry_price), rows::decimal_text(p.exit_price),
                         p.exit_quantity, rows::time_ms(p.closed_at), leg, utc_ms(p.updated_at));
  };
  co_return co_await store.pool().run(std::move(write));
}

Task<StoreResult<void>> set_position_broker_stop(Store store, TradingMode mode,
                                                 std::string strategy_id, InstrumentKey key,
                                                 Product product,
                                                 std::optional<std::string> broker_stop_id) {
  auto write = [mode, strategy_id = std::move(strategy_id), key = std::move(key), product,
                broker_stop_id = std::move(broker_stop_id)](sql::Connection& connection) {
    return rows::execute(connection, kSetBrokerStop, broker_stop_id, trading_mode_text(mode),
                         strategy_id, exchange_code_text(key.exchange), key.tradingsymbol,
                         json::enum_text(product));
  };
  co_return co_await store.pool().run(std::move(write));
}

Task<StoreResult<std::vector<Position>>> load_positions(Store store,
                                                        std::optional<TradingMode> mode) {
  auto query = [mode = rows::mode_text(mode)](sql::Connection& connection) {
    return rows::decode_all(connection, kLoad, position_from_row, mode, mode);
  };
  co_return co_await store.pool().run(std::move(query));
}

Task<StoreResult<std::vector<Position>>> load_open_positions(Store store,
                                                             std::optional<TradingMode> mode) {
  auto positions = co_await load_positions(std::move(store), mode);
  if (positions) {
    std::erase_if(*positions,
                  [](const Position& position) { return position.position.net_quantity == 0; });
  }
  co_return positions;
}

}  // namespace zolt::store
