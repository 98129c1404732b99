#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <zolt/core/blocking.hpp>
#include <zolt/log/log.hpp>
#include <zolt/store/busy_retry.hpp>
#include <zolt/store/files.hpp>
#include <zolt/store/log_targets.hpp>
#include <zolt/store/migrations.hpp>
#include <zolt/store/slow_statement.hpp>
#include <zolt/store/store.hpp>

namespace zolt::store {
namespace {

using namespace std::chrono_literals;

constexpr Milliseconds kBusyTimeout = 15s;
constexpr sql::PoolOptions kPoolOptions{.max_connections = 8,
                                        .acquire_timeout = 10s,
                                        .idle_timeout = 10min,
                                        .max_lifetime = 30min,
                                        .slow_acquire = 2s};

bool is_hex_text(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

// Steps 1 to 3 of an open: the folder, the file's kind and whether the key can fit it. Gives
// whether the file existed.
StoreResult<bool> check_file(const std::filesystem::path& db_path, bool keyed) {
  if (const auto parent = db_path.parent_path(); !parent.empty()) {
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) return std::unexpected(StoreError(error));
  }
  const auto kind = sqlite_file_kind(db_path);
  if (!kind) return std::unexpected(StoreError(kind.error()));
  if (*kind == SqliteFileKind::Other && !keyed) return std::unexpected(StoreError::no_key());
  if (*kind == SqliteFileKind::Plain && keyed) return std::unexpected(StoreError::not_encrypted());
  return *kind != SqliteFileKind::Absent;
}

// A key that does not open the file shows as "not a database" on the first statement that reads.
StoreError open_failure(sql::SqlError error, bool keyed) {
  if (keyed && is_not_a_database_error(error)) return StoreError::wrong_key();
  return StoreError(std::move(error));
}

Task<StoreResult<Store>> open_attempt(std::filesystem::path db_path, const Secret* key_text,
                                      Clock& clock) {
  const bool keyed = key_text != nullptr;
  // Lambdas are named before they are awaited: g++ 12 destroys a lambda temporary in a
  // co_await expression twice.
  auto check = [db_path, keyed] { return check_file(db_path, keyed); };
  auto existed = co_await blocking(std::move(check));
  if (!existed) co_return std::unexpected(existed.error());

  auto options = sqlcipher_pragmas(db_path, key_text);
  if (!options) co_return std::unexpected(options.error());
  options->create_if_missing = true;
  options->journal_mode = "WAL";
  options->synchronous = "NORMAL";
  options->foreign_keys = "ON";
  options->busy_timeout = kBusyTimeout;
  if (keyed) options->after_connect = install_slow_statement_log;

  auto pool = co_await sql::Pool::connect(std::move(*options), kPoolOptions, clock);
  if (!pool) co_return std::unexpected(open_failure(pool.error(), keyed));
  // Reading the schema proves that the key opens the file.
  auto read_schema = [](sql::Connection& connection) {
    return connection.fetch_optional<std::int64_t>("SELECT COUNT(*) FROM sqlite_master");
  };
  auto schema = co_await pool->run(read_schema);
  if (!schema) {
    co_await pool->close();
    co_return std::unexpected(open_failure(schema.error(), keyed));
  }

  Store store(db_path, std::move(*pool));
  if (*existed) {
    // No migration runs without its backup.
    auto pending = co_await migrations_pending(store);
    if (!pending) co_return std::unexpected(pending.error());
    if (*pending) {
      auto backup = co_await backup_database(store, std::string(kPreMigrateLabel));
      if (!backup) co_return std::unexpected(backup.error());
      log::info(kStoreTarget, kBackedUp, log::kv("backup", backup->string()));
    }
  }
  auto migrate = [](sql::Connection& connection) {
    return sql::run_migrations(connection, MIGRATIONS);
  };
  auto migrated = co_await store.pool().run(migrate);
  if (!migrated) co_return std::unexpected(StoreError(std::move(migrated.error())));
  co_return store;
}

}  // namespace

StoreResult<sql::ConnectOptions> sqlcipher_pragmas(const std::filesystem::path& db_path,
                                                   const Secret* key_text) {
  sql::ConnectOptions options;
  options.file = db_path;
  if (key_text != nullptr) {
    const std::string_view key = key_text->expose();
    if (!is_hex_text(key)) return std::unexpected(StoreError::wrong_key());
    std::string value;
    value.reserve(key.size() + 5);
    value.append("\"x'").append(key).append("'\"");
    options.key = std::make_shared<const Secret>(std::move(value));
    options.statement_log = sql::StatementLog::off();
  }
  return options;
}

Task<StoreResult<Store>> open_store(std::filesystem::path db_path, std::optional<Secret> key_text,
                                    Clock& clock) {
  co_return co_await open_attempt(std::move(db_path), key_text ? &*key_text : nullptr, clock);
}

Task<StoreResult<Store>> open_store_with_wait(std::filesystem::path db_path,
                                              std::optional<Secret> key_text, Milliseconds max_wait,
                                              Clock& clock) {
  const Secret* key = key_text ? &*key_text : nullptr;
  std::function<Task<StoreResult<Store>>()> attempt = [&db_path, key, &clock] {
    return open_attempt(db_path, key, clock);
  };
  co_return co_await retry_while_busy(std::move(attempt), max_wait, clock);
}

std::string backup_stamp(UtcTime at) {
  const auto day = std::chrono::floor<std::chrono::days>(at);
  const std::chrono::year_month_day date(day);
  const std::chrono::hh_mm_ss time(at - day);
  return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}.{:03}Z", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                     time.hours().count(), time.minutes().count(), time.seconds().count(),
                     time.subseconds().count());
}

std::filesystem::path backups_folder(const std::filesystem::path& db_path) {
  const auto parent = db_path.parent_path();
  return (parent.empty() ? std::filesystem::path(".") : parent) / "backups";
}

Task<StoreResult<std::filesystem::path>> backup_database(Store store, std::string backup_label) {
  const auto folder = backups_folder(store.path());
  auto make_folder = [folder] {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return error;
  };
  const auto made = co_await blocking(std::move(make_folder));
  if (made) co_return std::unexpected(StoreError(made));
  auto path =
      folder / fmt::format("zolt-{}-{}.db", backup_stamp(store.pool().clock().now()), backup_label);
  auto write = [target = path.string()](sql::Connection& connection) {
    return connection.execute("VACUUM INTO ?", target);
  };
  auto written = co_await store.pool().run(std::move(write));
  if (!written) co_return std::unexpected(StoreError(written.error()));
  co_return path;
}

Task<StoreResult<bool>> migrations_pending(Store store) {
  auto pending = [](sql::Connection& connection) -> StoreResult<bool> {
    auto bookkept = connection.fetch_optional<bool>(
        "SELECT EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?)",
        sql::kMigrationTable);
    if (!bookkept) return std::unexpected(StoreError(bookkept.error()));
    if (bookkept->value_or(false)) {
      auto applied =
          connection.fetch_all("SELECT version FROM migration_history WHERE success = 1",
                               [](const sql::Row& row) { return row.get<std::int64_t>(0); });
      if (!applied) return std::unexpected(StoreError(applied.error()));
      return std::ranges::any_of(MIGRATIONS, [&](const sql::Migration& migration) {
        return std::ranges::find(*applied, migration.version) == applied->end();
      });
    }
    auto tables = connection.fetch_optional<std::int64_t>(
        "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    if (!tables) return std::unexpected(StoreError(tables.error()));
    return tables->value_or(0) > 0;
  };
  co_return co_await store.pool().run(pending);
}

Task<void> store_close(Store store) { co_await store.pool().close(); }

}  // namespace zolt::store
