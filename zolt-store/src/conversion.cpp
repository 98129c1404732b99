#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <numeric>
#include <zolt/core/blocking.hpp>
#include <zolt/log/log.hpp>
#include <zolt/store/conversion.hpp>
#include <zolt/store/files.hpp>
#include <zolt/store/store.hpp>

namespace zolt::store {
namespace {

namespace fs = std::filesystem;

StoreError io_error(std::error_code error) { return StoreError(error); }

fs::path conversion_copy(const fs::path& db_path) {
  fs::path copy = db_path;
  copy += kConversionSuffix;
  return copy;
}

// The copy's files, when nothing of them is worth keeping; a failure to delete is left for the
// next conversion, which deletes leftovers first.
void discard(const fs::path& copy) { (void)remove_side_files(copy); }

// `may_create`: an attached database opens with the flags of its connection, so the connection
// that writes the encrypted copy must be allowed to create files.
StoreResult<std::unique_ptr<sql::Connection>> connect(const fs::path& file, const Secret* key,
                                                      bool may_create = false) {
  auto options = sqlcipher_pragmas(file, key);
  if (!options) return std::unexpected(options.error());
  options->create_if_missing = may_create;
  auto connection = sql::Connection::open(*options);
  if (!connection) return std::unexpected(StoreError(connection.error()));
  return std::move(*connection);
}

StoreResult<fs::path> write_plain_backup(sql::Connection& plain, const fs::path& db_path,
                                         Clock& clock) {
  const auto folder = backups_folder(db_path);
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return std::unexpected(io_error(error));
  auto path = folder / fmt::format("zolt-{}-{}.db", backup_stamp(clock.now()), kPreSqlcipherLabel);
  if (auto written = plain.execute("VACUUM INTO ?", path.string()); !written) {
    return std::unexpected(StoreError(written.error()));
  }
  return path;
}

// Writes the encrypted copy through the plain connection; gives the plain database's counts.
sql::SqlResult<TableRowCounts> export_encrypted(sql::Connection& plain, const fs::path& copy,
                                                const Secret& key_text) {
  auto counts = table_row_counts(plain, "main");
  if (!counts) return counts;
  auto version = plain.fetch_optional<std::int64_t>("PRAGMA user_version");
  if (!version) return std::unexpected(version.error());
  const Secret raw_key(fmt::format("x'{}'", key_text.expose()));
  auto attached = plain.execute("ATTACH DATABASE ? AS enc KEY ?", copy.string(), raw_key.expose());
  if (!attached) return std::unexpected(attached.error());
  auto exported = plain.execute("SELECT sqlcipher_export('enc')");
  if (exported) {
    exported = plain.execute(fmt::format("PRAGMA enc.user_version = {}", version->value_or(0)));
  }
  // Detached also after a failed export; a failed detach is the error that matters then.
  if (auto detached = plain.execute("DETACH DATABASE enc"); !detached) {
    return std::unexpected(detached.error());
  }
  if (!exported) return std::unexpected(exported.error());
  return counts;
}

StoreResult<void> check_copy(const fs::path& copy, const Secret& key_text,
                             const TableRowCounts& plain_counts) {
  auto connection = connect(copy, &key_text);
  if (!connection) return std::unexpected(connection.error());
  auto counts = table_row_counts(**connection, "main");
  if (!counts) return std::unexpected(StoreError(counts.error()));
  auto check = (*connection)->fetch_optional<std::string>("PRAGMA quick_check");
  connection->reset();
  if (!check) return std::unexpected(StoreError(check.error()));
  if (!*check) {
    return std::unexpected(StoreError(sql::SqlError::engine(1, "quick_check gave no row")));
  }
  if (**check != "ok") {
    return std::unexpected(StoreError::corrupt(std::string(kCopyFailedCheck) + **check));
  }
  if (*counts != plain_counts) {
    return std::unexpected(StoreError::corrupt(std::string(kCopyRowsDiffer)));
  }
  return {};
}

// The database's log files go before the swap: its log was emptied by the checkpoint and nothing
// has written since, so they hold nothing the plain file lacks.
StoreResult<void> swap_in(const fs::path& copy, const fs::path& db_path) {
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path file = db_path;
    file += suffix;
    std::error_code error;
    fs::remove(file, error);
    if (error) return std::unexpected(io_error(error));
  }
  std::error_code error;
  fs::rename(copy, db_path, error);
  if (error) return std::unexpected(io_error(error));
  return {};
}

StoreResult<EncryptionSummary> convert(const fs::path& db_path, const Secret& key_text, bool backup,
                                       Clock& clock) {
  const auto kind = sqlite_file_kind(db_path);
  if (!kind) return std::unexpected(io_error(kind.error()));
  if (*kind != SqliteFileKind::Plain) {
    return std::unexpected(StoreError::corrupt(db_path.string() + std::string(kNotPlainDatabase)));
  }
  const auto copy = conversion_copy(db_path);
  if (auto cleared = remove_side_files(copy); !cleared) {
    return std::unexpected(io_error(cleared.error()));
  }

  auto plain = connect(db_path, nullptr, true);
  if (!plain) return std::unexpected(plain.error());
  auto busy = (*plain)->fetch_optional<std::int64_t>("PRAGMA wal_checkpoint(TRUNCATE)");
  if (!busy) return std::unexpected(StoreError(busy.error()));
  if (busy->value_or(0) != 0) {
    return std::unexpected(StoreError::corrupt(std::string(kDatabaseInUse)));
  }
  EncryptionSummary summary;
  if (backup) {
    auto written = write_plain_backup(**plain, db_path, clock);
    if (!written) return std::unexpected(written.error());
    summary.backup = std::move(*written);
  }
  auto counts = export_encrypted(**plain, copy, key_text);
  plain->reset();
  if (!counts) {
    discard(copy);
    return std::unexpected(StoreError(counts.error()));
  }

  if (auto checked = check_copy(copy, key_text, *counts); !checked) {
    discard(copy);
    return std::unexpected(checked.error());
  }
  const auto copy_kind = sqlite_file_kind(copy);
  if (!copy_kind) return std::unexpected(io_error(copy_kind.error()));
  if (*copy_kind != SqliteFileKind::Other) {
    discard(copy);
    return std::unexpected(StoreError::corrupt(std::string(kCopyNotEncrypted)));
  }
  if (auto swapped = swap_in(copy, db_path); !swapped) return std::unexpected(swapped.error());

  summary.tables = counts->size();
  summary.rows =
      std::accumulate(counts->begin(), counts->end(), std::int64_t{0},
                      [](std::int64_t sum, const auto& table) { return sum + table.second; });
  return summary;
}

// Regular "*.db" files (following links) in the folder, in path order; nothing when it cannot be
// listed.
std::vector<fs::path> backup_files(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    std::error_code status_error;
    if (entry->path().extension() == ".db" && entry->is_regular_file(status_error) &&
        !status_error) {
      files.push_back(entry->path());
    }
  }
  std::ranges::sort(files);
  return files;
}

std::optional<std::string> encrypt_backups(const fs::path& db_path, const Secret& key_text,
                                           Clock& clock) {
  std::size_t encrypted = 0;
  std::vector<std::string> failures;
  for (const auto& file : backup_files(backups_folder(db_path))) {
    const auto kind = sqlite_file_kind(file);
    if (!kind || *kind != SqliteFileKind::Plain) continue;
    if (auto converted = convert(file, key_text, false, clock); converted) {
      ++encrypted;
    } else {
      failures.push_back(fmt::format("{}: {}", file.filename().string(), converted.error().text()));
    }
  }
  if (encrypted > 0) log::info(kEncryptionTarget, kBackupsEncrypted, log::kv("backups", encrypted));
  if (failures.empty()) return std::nullopt;
  log::warn(kEncryptionTarget, kBackupsNotEncrypted, log::kv("errors", log::shown(failures)));
  return fmt::format("{}{}", kBackupsNotEncryptedMessage, fmt::join(failures, "; "));
}

}  // namespace

sql::SqlResult<TableRowCounts> table_row_counts(sql::Connection& connection,
                                                std::string_view schema) {
  auto names = connection.fetch_all(
      fmt::format("SELECT name FROM {}.sqlite_master WHERE type = 'table' AND name NOT LIKE "
                  "'sqlite_%' ORDER BY name",
                  schema),
      [](const sql::Row& row) { return row.get<std::string>(0); });
  if (!names) return std::unexpected(names.error());
  TableRowCounts counts;
  for (auto& name : *names) {
    std::string quoted;
    for (const char c : name) quoted.append(c == '"' ? "\"\"" : std::string(1, c));
    auto count = connection.fetch_optional<std::int64_t>(
        fmt::format("SELECT COUNT(*) FROM {}.\"{}\"", schema, quoted));
    if (!count) return std::unexpected(count.error());
    counts.emplace_back(std::move(name), count->value_or(0));
  }
  return counts;
}

Task<StoreResult<EncryptionSummary>> encrypt_plain_database(fs::path db_path, Secret key_text,
                                                            bool backup, Clock& clock) {
  auto job = [db_path = std::move(db_path), key_text = std::move(key_text), backup, &clock] {
    return convert(db_path, key_text, backup, clock);
  };
  co_return co_await blocking(std::move(job));
}

Task<std::optional<std::string>> encrypt_plain_backups(fs::path db_path, Secret key_text,
                                                       Clock& clock) {
  auto job = [db_path = std::move(db_path), key_text = std::move(key_text), &clock] {
    return encrypt_backups(db_path, key_text, clock);
  };
  co_return co_await blocking(std::move(job));
}

}  // namespace zolt::store
