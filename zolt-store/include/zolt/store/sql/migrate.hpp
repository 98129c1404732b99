#pragma once
// Ordered schema migrations and the runner that applies them, with a bookkeeping table that
// records each applied version with the SHA-384 checksum of its exact SQL text.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <zolt/store/sql/connection.hpp>
#include <zolt/store/sql/error.hpp>

namespace zolt::store::sql {

// Not STRICT; the open reads its `version` and `success` columns.
inline constexpr std::string_view kMigrationTable = "migration_history";

struct Migration {
  std::int64_t version;
  std::string_view description;
  std::string_view sql;  // a script of one or more statements
};

using Checksum = std::array<std::uint8_t, 48>;
Checksum migration_checksum(std::string_view sql);

enum class MigrateErrorKind {
  Bookkeeping,  // the runner's own table could not be made or read
  Execute,      // one migration failed; it was rolled back
  Partial,      // a recorded version is marked unsuccessful
  Missing,      // a recorded version is not among the known migrations
  Modified,     // a recorded version's checksum differs from its text's
};

struct MigrateError {
  MigrateErrorKind kind = MigrateErrorKind::Bookkeeping;
  std::int64_t version = 0;
  std::optional<SqlError> cause;  // Bookkeeping and Execute: the engine's failure

  MigrateError(MigrateErrorKind kind, std::int64_t version, std::optional<SqlError> cause = {})
      : kind(kind), version(version), cause(std::move(cause)) {}
  // A failure of the runner's own statements.
  explicit MigrateError(SqlError cause)
      : kind(MigrateErrorKind::Bookkeeping), cause(std::move(cause)) {}

  std::string text() const;
};

// Applies, in ascending version order, every migration that the bookkeeping table does not
// record: each in one transaction with its bookkeeping row (success, checksum, run time -1,
// then set to the run time in nanoseconds after the commit). Before applying anything it
// refuses a database with an unsuccessful row (the lowest such version), or with a recorded
// version it does not know (the lowest). A recorded migration whose checksum differs stops the
// run when its turn comes. Migrations applied before a stop stay applied.
std::expected<void, MigrateError> run_migrations(Connection& connection,
                                                 std::span<const Migration> migrations);

}  // namespace zolt::store::sql
