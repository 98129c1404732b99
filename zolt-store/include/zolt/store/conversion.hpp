#pragma once
// Turning a plain database file into an encrypted one in place, and encrypting the plain
// databases in the backups folder. The plain file is replaced only by the final rename of a
// checked encrypted copy, so every earlier failure leaves it usable with all its data.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <zolt/core/clock.hpp>
#include <zolt/core/secret.hpp>
#include <zolt/core/task.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/sql/connection.hpp>

namespace zolt::store {

inline constexpr std::string_view kEncryptionTarget = "zolt_store::encryption";

inline constexpr std::string_view kPreSqlcipherLabel = "pre-sqlcipher";
// Appended to the database's file name for the encrypted copy while a conversion runs.
inline constexpr std::string_view kConversionSuffix = ".sqlcipher-tmp";

inline constexpr std::string_view kNotPlainDatabase = " is not a plain SQLite database";
inline constexpr std::string_view kDatabaseInUse =
    "the database is in use; it can't be encrypted now";
inline constexpr std::string_view kCopyFailedCheck = "the encrypted copy failed its check: ";
inline constexpr std::string_view kCopyRowsDiffer =
    "the encrypted copy doesn't have the same rows as the database";
inline constexpr std::string_view kCopyNotEncrypted = "the copy wasn't encrypted";

inline constexpr std::string_view kBackupsEncrypted = "encrypted plain backups";
inline constexpr std::string_view kBackupsNotEncrypted = "some backups couldn't be encrypted";
inline constexpr std::string_view kBackupsNotEncryptedMessage =
    "Some backups couldn't be encrypted: ";

struct EncryptionSummary {
  std::optional<std::filesystem::path> backup;  // the plain copy made first, when one was asked for
  std::size_t tables = 0;
  std::int64_t rows = 0;
};

// (table name, row count) of every table but the engine's own, in name order.
using TableRowCounts = std::vector<std::pair<std::string, std::int64_t>>;

// `schema` is inserted into the SQL as it is: "main" or an attached schema's name.
sql::SqlResult<TableRowCounts> table_row_counts(sql::Connection& connection,
                                                std::string_view schema);

// Converts the plain database at `db_path` to one encrypted with `key_text` (64 hex digits):
// checkpoints its log (a database another connection keeps busy is refused), writes a plain
// backup backups/zolt-{stamp}-pre-sqlcipher.db when `backup` is set, exports an encrypted copy
// with the same user_version next to it, checks the copy (quick_check "ok", the same tables with
// the same row counts, no plain header), removes the database's "-wal" and "-shm" and renames the
// copy over it. Errors: Io for file operations, Db for the engine, Corrupt for the refusals above.
// `clock` stamps the backup.
Task<StoreResult<EncryptionSummary>> encrypt_plain_database(std::filesystem::path db_path,
                                                            Secret key_text, bool backup,
                                                            Clock& clock = system_clock());

// Converts, one after the other and without backups, every plain regular "*.db" file in the
// backups folder to one encrypted with `key_text` under the same name; other files are left
// alone and a folder that cannot be listed means nothing to do. Logs the count (INFO) and the
// failures (WARN) and gives "Some backups couldn't be encrypted: " with the failures joined by
// "; ", or nothing when none failed.
Task<std::optional<std::string>> encrypt_plain_backups(std::filesystem::path db_path,
                                                       Secret key_text,
                                                       Clock& clock = system_clock());

}  // namespace zolt::store
