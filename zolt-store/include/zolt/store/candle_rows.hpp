#pragma once
// The decoding of a stored candle row.
#include <zolt/broker/candle.hpp>
#include <zolt/store/sql/statement.hpp>

namespace zolt::store {

// The `ts`, `open`, `high`, `low`, `close`, `volume` and `oi` columns as stored (ts in Unix
// seconds; oi NULL is none). The STRICT table leaves nothing to refuse.
broker::Candle candle_from_row(const sql::Row& row);

}  // namespace zolt::store
