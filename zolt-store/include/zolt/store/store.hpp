#pragma once
// The one open database of the process: opening it (key, pool, backup, migrations) and closing.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <zolt/core/async_mutex.hpp>
#include <zolt/core/clock.hpp>
#include <zolt/core/secret.hpp>
#include <zolt/core/task.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/sql/options.hpp>
#include <zolt/store/sql/pool.hpp>

namespace zolt::store {

inline constexpr std::string_view kPreMigrateLabel = "pre-migrate";
inline constexpr std::string_view kBackedUp = "backed up database before migrating";

// A handle: copies share the pool and the audit lock.
class Store {
 public:
  Store(std::filesystem::path path, sql::Pool pool)
      : path_(std::move(path)),
        pool_(std::move(pool)),
        audit_lock_(std::make_shared<AsyncMutex>()) {}

  const std::filesystem::path& path() const { return path_; }
  const sql::Pool& pool() const { return pool_; }
  // Admits one audit append at a time, so that the hash chain grows one row at a time.
  AsyncMutex& audit_lock() const { return *audit_lock_; }

 private:
  std::filesystem::path path_;
  sql::Pool pool_;
  std::shared_ptr<AsyncMutex> audit_lock_;
};

// The connection options of a database file: the layer's defaults (foreign keys on, busy
// timeout 5 s, statement cache 100, statement log on) for `db_path`; with a key, the key pragma
// in raw-key form ("x'" + key + "'" in double quotes) and the statement log off. The key must
// be hexadecimal text: any other text is refused as WrongKey, since it can only be wrong and
// must never become part of a statement.
StoreResult<sql::ConnectOptions> sqlcipher_pragmas(const std::filesystem::path& db_path,
                                                   const Secret* key_text);

// Opens the database at `db_path`, encrypted with `key_text` (hexadecimal key text) or plain
// without one: refuses a file that cannot match the key (NoKey, NotEncrypted, WrongKey), opens
// the pool (8 connections, 10 s acquire limit, 15 s busy timeout, WAL), backs an existing
// database up before pending migrations and runs them. `clock` times the pool and stamps
// backups; it and the caller's executor must outlive the store.
Task<StoreResult<Store>> open_store(std::filesystem::path db_path, std::optional<Secret> key_text,
                                    Clock& clock = system_clock());

// open_store, retried while the database is busy (see retry_while_busy).
Task<StoreResult<Store>> open_store_with_wait(std::filesystem::path db_path,
                                              std::optional<Secret> key_text, Milliseconds max_wait,
                                              Clock& clock = system_clock());

// The UTC stamp of backup file names: 20250102T034455.678Z.
std::string backup_stamp(UtcTime at);
// "backups" in the database file's folder (the current folder when the path has none).
std::filesystem::path backups_folder(const std::filesystem::path& db_path);

// Writes a consistent copy of the open database (encrypted with the same key when it is) as
// backups/zolt-{stamp}-{label}.db and gives its path. A partial file is left as it is.
Task<StoreResult<std::filesystem::path>> backup_database(Store store, std::string backup_label);

// True when any of the known migrations is not recorded as applied, or, without a bookkeeping
// table, when the database has tables of its own.
Task<StoreResult<bool>> migrations_pending(Store store);

// Closes the pool (see Pool::close); every later operation through any copy fails as Db.
Task<void> store_close(Store store);

}  // namespace zolt::store
