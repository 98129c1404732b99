#pragma once
// Several statements on one connection that take effect together or not at all.
#include <string_view>
#include <type_traits>
#include <utility>
#include <zolt/store/error.hpp>
#include <zolt/store/sql/connection.hpp>

namespace zolt::store::detail {

inline constexpr std::string_view kBegin = "BEGIN";
// Takes the write lock at once, so nothing is written between this transaction's reads and its
// writes.
inline constexpr std::string_view kBeginImmediate = "BEGIN IMMEDIATE";

// Runs fn(connection), which gives a StoreResult, inside a transaction opened with `begin`:
// commits when fn succeeds; rolls back when fn or the commit fails, and gives that failure.
template <class Fn>
std::invoke_result_t<Fn&, sql::Connection&> in_transaction(sql::Connection& connection,
                                                           std::string_view begin, Fn fn) {
  using Result = std::invoke_result_t<Fn&, sql::Connection&>;
  if (auto begun = connection.execute_batch(begin); !begun) {
    return Result(std::unexpect, StoreError(std::move(begun.error())));
  }
  auto result = fn(connection);
  if (result) {
    auto committed = connection.execute_batch("COMMIT");
    if (committed) return result;
    result = Result(std::unexpect, StoreError(std::move(committed.error())));
  }
  // A failed commit may have ended the transaction already.
  if (connection.in_transaction()) (void)connection.execute_batch("ROLLBACK");
  return result;
}

}  // namespace zolt::store::detail
