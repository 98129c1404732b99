#include <zolt/store/candle_rows.hpp>

namespace zolt::store {

broker::Candle candle_from_row(const sql::Row& row) {
  return broker::Candle{.time = row.get<std::int64_t>("ts"),
                        .open = row.get<double>("open"),
                        .high = row.get<double>("high"),
                        .low = row.get<double>("low"),
                        .close = row.get<double>("close"),
                        .volume = row.get<double>("volume"),
                        .oi = row.get<std::optional<double>>("oi")};
}

}  // namespace zolt::store
