#include <zolt/store/day_roll_rows.hpp>

#include "row_decoding.hpp"
#include "write_transaction.hpp"

namespace zolt::store {
namespace {

constexpr std::string_view kDeleteFlat =
    "DELETE FROM position WHERE net_quantity = 0 AND updated_at < ?";
constexpr std::string_view kResetRealised =
    "UPDATE position SET realised_pnl = '0', updated_at = ? WHERE updated_at < ?";
// DELTA orders are good till cancelled: they stay working across days.
constexpr std::string_view kExpireDayOrders =
    "UPDATE broker_order SET status = 'cancelled',\n"
    "status_message = 'expired: a day order from an earlier session', updated_at = ?\n"
    "WHERE status NOT IN ('complete', 'cancelled', 'rejected') AND placed_at < ?\n"
    "AND exchange NOT IN ('DELTA')";

}  // namespace

Task<StoreResult<void>> reset_earlier_positions(Store store, UtcTime cutoff) {
  auto reset = [cutoff_ms = utc_ms(cutoff)](sql::Connection& connection) {
    return detail::in_transaction(connection, detail::kBeginImmediate, [&](sql::Connection& c) {
      auto deleted = rows::execute(c, kDeleteFlat, cutoff_ms);
      if (!deleted) return deleted;
      return rows::execute(c, kResetRealised, cutoff_ms, cutoff_ms);
    });
  };
  co_return co_await store.pool().run(std::move(reset));
}

Task<StoreResult<std::int64_t>> expire_earlier_day_orders(Store store, UtcTime now,
                                                          UtcTime cutoff) {
  auto expire = [now_ms = utc_ms(now), cutoff_ms = utc_ms(cutoff)](sql::Connection& connection) {
    return rows::stored(connection.execute(kExpireDayOrders, now_ms, cutoff_ms));
  };
  co_return co_await store.pool().run(std::move(expire));
}

}  // namespace zolt::store
