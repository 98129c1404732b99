#include <zolt/store/fills.hpp>

#include "row_decoding.hpp"

namespace zolt::store {
namespace {

constexpr std::string_view kFillsSince =
    "SELECT * FROM fill WHERE mode = ? AND at >= ? ORDER BY at, id";

constexpr std::string_view kRiskFills =
    "SELECT COALESCE(i.strategy_id, '') AS strategy_id, f.exchange, f.tradingsymbol, o.product, "
    "f.side, f.quantity, f.price "
    "FROM fill f "
    "JOIN broker_order o ON o.mode = f.mode AND o.order_id = f.order_id "
    "LEFT JOIN order_intent i ON i.id = COALESCE(o.intent_id, o.tag) "
    "WHERE f.mode = ? AND f.at >= ? "
    "ORDER BY f.at, f.id";

StoreResult<RiskFill> risk_fill_from_row(const sql::Row& row) {
  rows::RowReader read(row);
  RiskFill fill;
  fill.strategy_id = read.text("strategy_id");
  fill.key = read.key();
  fill.product = read.enumeration<Product>("product");
  fill.side = read.enumeration<Side>("side");
  fill.quantity = read.low_u32("quantity");
  fill.price = read.decimal("price");
  return read.finish(std::move(fill));
}

}  // namespace

StoreResult<Fill> fill_from_row(const sql::Row& row) {
  rows::RowReader read(row);
  Fill fill;
  fill.order_id = read.text("order_id");
  fill.mode = read.mode();
  fill.key = read.key();
  fill.side = read.enumeration<Side>("side");
  fill.quantity = read.low_u32("quantity");
  fill.price = read.decimal("price");
  fill.at = read.time("at");
  return read.finish(std::move(fill));
}

Task<StoreResult<std::vector<Fill>>> load_fills_since(Store store, TradingMode mode,
                                                      UtcTime since) {
  auto query = [mode, since = utc_ms(since)](sql::Connection& connection) {
    return rows::decode_all(connection, kFillsSince, fill_from_row, trading_mode_text(mode), since);
  };
  co_return co_await store.pool().run(std::move(query));
}

Task<StoreResult<std::vector<RiskFill>>> load_risk_fills(Store store, TradingMode mode,
                                                         UtcTime since) {
  auto query = [mode, since = utc_ms(since)](sql::Connection& connection) {
    return rows::decode_all(connection, kRiskFills, risk_fill_from_row, trading_mode_text(mode),
                            since);
  };
  co_return co_await store.pool().run(std::move(query));
}

}  // namespace zolt::store
