#pragma once
// The strategy row write on a connection, for callers that group it in a transaction.
#include <zolt/store/error.hpp>
#include <zolt/store/sql/connection.hpp>
#include <zolt/strategy/strategy.hpp>

namespace zolt::store::detail {

StoreResult<void> upsert_strategy_row(sql::Connection& connection,
                                      const strategy::Strategy& strategy);

}  // namespace zolt::store::detail
