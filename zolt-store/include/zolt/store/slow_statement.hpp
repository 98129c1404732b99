#pragma once
// The slow-statement log of an encrypted database. The SQL layer's own statement log is off
// there, so that the key statement can never reach a log; this hook logs only statements that
// ran one second or longer, and never one that sets a key pragma.
#include <zolt/store/sql/connection.hpp>

namespace zolt::store {

// The after-connect hook of an encrypted database's pool: registers slow_statement_trace as the
// connection's profile callback. Never fails the connection; a refused registration is logged
// at debug level.
void install_slow_statement_log(sql::Connection& connection);

// The profile callback: logs, at warn level under the SQL layer's target, a statement that ran
// one second or longer with its run time and its text as prepared. Returns 0.
int slow_statement_trace(unsigned mask, void* context, void* statement, void* elapsed_ns);

}  // namespace zolt::store
