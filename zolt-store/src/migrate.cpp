#include <fmt/format.h>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>
#include <zolt/store/sql/migrate.hpp>

namespace zolt::store::sql {
namespace {

// The name is kMigrationTable; the statements spell it out so that each is one constant text.
constexpr std::string_view kCreateTable =
    "CREATE TABLE IF NOT EXISTS migration_history (\n"
    "    version BIGINT PRIMARY KEY,\n"
    "    description TEXT NOT NULL,\n"
    "    installed_on TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,\n"
    "    success BOOLEAN NOT NULL,\n"
    "    checksum BLOB NOT NULL,\n"
    "    execution_time BIGINT NOT NULL\n"
    ")";
constexpr std::string_view kFirstPartial =
    "SELECT version FROM migration_history WHERE success = 0 ORDER BY version LIMIT 1";
constexpr std::string_view kApplied =
    "SELECT version, checksum FROM migration_history ORDER BY version";
constexpr std::string_view kRecord =
    "INSERT INTO migration_history (version, description, success, checksum, execution_time) "
    "VALUES (?, ?, 1, ?, -1)";
constexpr std::string_view kRecordTime =
    "UPDATE migration_history SET execution_time = ? WHERE version = ?";

struct Applied {
  std::int64_t version;
  Blob checksum;
};

std::expected<void, MigrateError> apply(Connection& connection, const Migration& migration,
                                        const Checksum& checksum) {
  const auto failed = [&](SqlError error) {
    if (connection.in_transaction()) (void)connection.execute_batch("ROLLBACK");
    return std::unexpected(MigrateError(MigrateErrorKind::Execute, migration.version, error));
  };
  const auto started = std::chrono::steady_clock::now();
  if (auto begun = connection.execute_batch("BEGIN IMMEDIATE"); !begun)
    return failed(begun.error());
  if (auto ran = connection.execute_batch(migration.sql); !ran) return failed(ran.error());
  if (auto recorded = connection.execute(kRecord, migration.version, migration.description,
                                         std::span<const std::uint8_t>(checksum));
      !recorded) {
    return failed(recorded.error());
  }
  if (auto committed = connection.execute_batch("COMMIT"); !committed) {
    return failed(committed.error());
  }
  const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::steady_clock::now() - started);
  if (auto timed =
          connection.execute(kRecordTime, std::int64_t{elapsed.count()}, migration.version);
      !timed) {
    return failed(timed.error());
  }
  return {};
}

}  // namespace

Checksum migration_checksum(std::string_view sql) {
  Checksum digest{};
  unsigned int size = 0;
  EVP_Digest(sql.data(), sql.size(), digest.data(), &size, EVP_sha384(), nullptr);
  return digest;
}

std::string MigrateError::text() const {
  switch (kind) {
    case MigrateErrorKind::Bookkeeping:
      return "while executing migrations: " + (cause ? cause->text() : std::string());
    case MigrateErrorKind::Execute:
      return fmt::format("while executing migration {}: {}", version,
                         cause ? cause->text() : std::string());
    case MigrateErrorKind::Partial:
      return fmt::format(
          "migration {} is partially applied; fix it and remove its row from the {} table", version,
          kMigrationTable);
    case MigrateErrorKind::Missing:
      return fmt::format(
          "migration {} was previously applied but is missing in the resolved migrations", version);
    case MigrateErrorKind::Modified:
      return fmt::format("migration {} was previously applied but has been modified", version);
  }
  return {};
}

std::expected<void, MigrateError> run_migrations(Connection& connection,
                                                 std::span<const Migration> migrations) {
  using Failure = std::unexpected<MigrateError>;
  if (auto made = connection.execute_batch(kCreateTable); !made) {
    return Failure(MigrateError(made.error()));
  }
  auto partial = connection.fetch_optional<std::int64_t>(kFirstPartial);
  if (!partial) return Failure(MigrateError(partial.error()));
  if (*partial) return Failure(MigrateError(MigrateErrorKind::Partial, **partial));

  auto applied = connection.fetch_all(kApplied, [](const Row& row) {
    return Applied{row.get<std::int64_t>(0), row.get<Blob>(1)};
  });
  if (!applied) return Failure(MigrateError(applied.error()));
  const auto find = [&](std::int64_t version) {
    return std::ranges::find(*applied, version, &Applied::version);
  };
  for (const auto& row : *applied) {
    if (std::ranges::find(migrations, row.version, &Migration::version) == migrations.end()) {
      return Failure(MigrateError(MigrateErrorKind::Missing, row.version));
    }
  }

  for (const auto& migration : migrations) {
    const Checksum checksum = migration_checksum(migration.sql);
    if (auto recorded = find(migration.version); recorded != applied->end()) {
      if (!std::ranges::equal(recorded->checksum, checksum)) {
        return Failure(MigrateError(MigrateErrorKind::Modified, migration.version));
      }
      continue;
    }
    if (auto done = apply(connection, migration, checksum); !done) return done;
  }
  return {};
}

}  // namespace zolt::store::sql
