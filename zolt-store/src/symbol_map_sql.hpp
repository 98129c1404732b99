#pragma once
// The symbol-map statements on a connection, for callers that group them in a transaction.
#include <cstdint>
#include <zolt/store/error.hpp>
#include <zolt/store/sql/connection.hpp>
#include <zolt/store/symbol_map.hpp>

namespace zolt::store::detail {

// Deletes the mapping of the same strategy and source symbol and inserts this one, normalised;
// gives the new row's id. Run it inside a transaction.
StoreResult<std::int64_t> replace_symbol_mapping(sql::Connection& connection,
                                                 const SymbolMapping& mapping);

}  // namespace zolt::store::detail
