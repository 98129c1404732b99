#include <limits>
#include <zolt/store/position_rows.hpp>

#include "row_decoding.hpp"

namespace zolt::store {

StoreResult<Position> position_from_row(const sql::Row& row) {
  rows::RowReader read(row);
  Position stored;
  stored.strategy_id = read.text("strategy_id");
  auto& net = stored.position;
  net.mode = read.mode();
  net.key = read.key();
  net.product = read.enumeration<Product>("product");
  net.net_quantity = read.integer("net_quantity");
  net.average_price = read.decimal("average_price");
  net.realised_pnl = read.decimal("realised_pnl");
  stored.stop_price = read.optional_decimal("stop_price");
  stored.target_price = read.optional_decimal("target_price");
  stored.best_price = read.optional_decimal("best_price");
  stored.broker_stop_id = read.optional_text("broker_stop_id");
  stored.opened_at = read.optional_time("opened_at");
  stored.entry_price = read.optional_decimal("entry_price");
  stored.exit_price = read.optional_decimal("exit_price");
  stored.exit_quantity = read.integer("exit_quantity");
  stored.closed_at = read.optional_time("closed_at");
  const auto leg = read.optional_integer("leg");
  if (leg && *leg >= 0 && *leg <= std::numeric_limits<std::uint32_t>::max()) {
    stored.leg = static_cast<std::uint32_t>(*leg);
  }
  stored.updated_at = read.time("updated_at");
  return read.finish(std::move(stored));
}

Position position_new(std::string strategy_id, InstrumentKey key, TradingMode mode, Product product,
                      UtcTime now) {
  Position flat;
  flat.strategy_id = std::move(strategy_id);
  flat.position.mode = mode;
  flat.position.key = std::move(key);
  flat.position.product = product;
  flat.updated_at = now;
  return flat;
}

}  // namespace zolt::store
