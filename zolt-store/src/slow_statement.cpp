#include <sqlite3.h>

#include <zolt/log/log.hpp>
#include <zolt/store/log_targets.hpp>
#include <zolt/store/slow_statement.hpp>

#include "statement_trace.hpp"

namespace zolt::store {
namespace {

constexpr std::chrono::nanoseconds kSlowAfter = std::chrono::seconds(1);

}  // namespace

void install_slow_statement_log(sql::Connection& connection) {
  const int rc = sqlite3_trace_v2(connection.raw_handle(), SQLITE_TRACE_PROFILE,
                                  &slow_statement_trace, nullptr);
  if (rc != SQLITE_OK) {
    log::debug(kStoreTarget, "slow statements on the encrypted database won't be logged",
               log::kv("rc", rc));
  }
}

int slow_statement_trace(unsigned mask, void*, void* statement, void* elapsed_ns) {
  const auto run = sql::detail::profiled(mask, statement, elapsed_ns);
  if (run && run->elapsed >= kSlowAfter) {
    sql::detail::log_statement(log::Level::Warn, sql::detail::kSlowStatement,
                               sql::detail::statement_text(run->statement), run->elapsed);
  }
  return 0;
}

}  // namespace zolt::store
