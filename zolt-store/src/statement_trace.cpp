#include "statement_trace.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <zolt/log/filter.hpp>
#include <zolt/log/log.hpp>
#include <zolt/store/sql/options.hpp>

namespace zolt::store::sql::detail {

std::optional<ProfiledStatement> profiled(unsigned mask, void* statement, void* elapsed_ns) {
  if (mask != SQLITE_TRACE_PROFILE || statement == nullptr || elapsed_ns == nullptr) {
    return std::nullopt;
  }
  const auto ns = *static_cast<const sqlite3_int64*>(elapsed_ns);
  return ProfiledStatement{static_cast<sqlite3_stmt*>(statement),
                           std::chrono::nanoseconds(std::max<sqlite3_int64>(ns, 0))};
}

std::string_view statement_text(sqlite3_stmt* statement) {
  const char* sql = sqlite3_sql(statement);
  return sql == nullptr ? std::string_view() : std::string_view(sql);
}

bool may_hold_key(std::string_view sql) {
  std::string lower(sql);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
  return lower.find("pragma") != std::string::npos && lower.find("key") != std::string::npos;
}

void log_statement(log::Level level, std::string_view message, std::string_view sql,
                   std::chrono::nanoseconds elapsed) {
  const log::Pipeline* pipeline = log::installed_pipeline();
  if (pipeline == nullptr || !pipeline->enabled(level, log::kSqlTarget) || may_hold_key(sql)) {
    return;
  }
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed);
  const double elapsed_secs =
      static_cast<double>(seconds.count()) + static_cast<double>((elapsed - seconds).count()) / 1e9;
  log::event(level, log::kSqlTarget, message, log::kv("elapsed_secs", elapsed_secs),
             log::kv("db.statement", sql));
}

int statement_log_trace(unsigned mask, void* context, void* statement, void* elapsed_ns) {
  const auto run = profiled(mask, statement, elapsed_ns);
  if (!run) return 0;
  const auto& settings = *static_cast<const StatementLog*>(context);
  const auto sql = statement_text(run->statement);
  if (settings.slow && run->elapsed >= settings.slow_after) {
    log_statement(*settings.slow, kSlowStatement, sql, run->elapsed);
  } else if (settings.statements) {
    log_statement(*settings.statements, kStatement, sql, run->elapsed);
  }
  return 0;
}

}  // namespace zolt::store::sql::detail
