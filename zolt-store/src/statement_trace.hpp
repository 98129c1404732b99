#pragma once
// What the engine's profile callback reports, shared by the layer's statement log and the
// store's slow-statement log of encrypted databases.
#include <chrono>
#include <optional>
#include <string_view>
#include <zolt/log/level.hpp>

struct sqlite3_stmt;

namespace zolt::store::sql::detail {

inline constexpr std::string_view kSlowStatement =
    "slow statement: execution time exceeded alert threshold";
inline constexpr std::string_view kStatement = "statement executed";

struct ProfiledStatement {
  sqlite3_stmt* statement;
  std::chrono::nanoseconds elapsed;  // never negative
};

// The statement and its run time when the callback reports a finished statement with both;
// nothing for any other callback.
std::optional<ProfiledStatement> profiled(unsigned mask, void* statement, void* elapsed_ns);

// The statement's text as prepared (placeholders, never bound values); empty when it has none.
std::string_view statement_text(sqlite3_stmt* statement);

// A statement that sets a key pragma can hold the database key in its text: it is never logged.
bool may_hold_key(std::string_view sql);

// Logs a statement under the SQL layer's target with its run time, unless it may hold the key.
void log_statement(log::Level level, std::string_view message, std::string_view sql,
                   std::chrono::nanoseconds elapsed);

// The callback behind ConnectOptions::statement_log; `context` is the StatementLog.
int statement_log_trace(unsigned mask, void* context, void* statement, void* elapsed_ns);

}  // namespace zolt::store::sql::detail
