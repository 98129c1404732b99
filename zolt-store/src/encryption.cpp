#include <fmt/format.h>

#include <zolt/core/blocking.hpp>
#include <zolt/log/log.hpp>
#include <zolt/store/busy_retry.hpp>
#include <zolt/store/encryption.hpp>
#include <zolt/store/files.hpp>
#include <zolt/store/key_custody.hpp>
#include <zolt/vault/random_key.hpp>

namespace zolt::store {
namespace {

namespace fs = std::filesystem;

using KeyRead = std::expected<std::optional<Secret>, std::string>;

std::string with_reason(std::string_view sentence, std::string_view reason) {
  return fmt::format(fmt::runtime(sentence), reason);
}

Task<void> undo_old_file_encryption(fs::path db_path, FileEncryption& encryption,
                                    DbStatus& status) {
  auto undo = [db_path, &encryption] { return undo_file_encryption(db_path, encryption); };
  const auto undone = co_await blocking(std::move(undo));
  if (undone) {
    status.efs_retired = *undone == FileEncryptionUndo::Retired;
    co_return;
  }
  log::warn(kEncryptionTarget, kFileEncryptionNotUndone, log::kv("error", undone.error()));
  status.error = with_reason(kFileEncryptionNotUndoneMessage, undone.error());
}

// After a keyed open: the database is encrypted now, so its plain backups are encrypted too.
Task<StoreResult<PreparedDatabase>> finish_keyed_open(StoreResult<Store> store, fs::path db_path,
                                                      Secret key_text, Clock& clock,
                                                      DbStatus status) {
  if (!store) co_return std::unexpected(store.error());
  status.encrypted = true;
  auto backups_failed =
      co_await encrypt_plain_backups(std::move(db_path), std::move(key_text), clock);
  if (backups_failed && !status.error) status.error = std::move(backups_failed);
  co_return OpenDatabase{std::move(*store), std::move(status)};
}

Task<StoreResult<PreparedDatabase>> open_plain(fs::path db_path, Milliseconds max_wait,
                                               Clock& clock, DbStatus status) {
  auto store = co_await open_store_with_wait(std::move(db_path), std::nullopt, max_wait, clock);
  if (!store) co_return std::unexpected(store.error());
  co_return OpenDatabase{std::move(*store), std::move(status)};
}

// Makes a key and keeps it in the credential store; gives the store's error when it cannot.
Task<KeyRead> make_key(vault::CredentialStore& credentials) {
  auto make = [&credentials]() -> KeyRead {
    Secret key = vault::new_random_key();
    if (auto kept = store_database_key(credentials, key); !kept) {
      return std::unexpected(std::move(kept.error()));
    }
    return std::optional<Secret>(std::move(key));
  };
  co_return co_await blocking(std::move(make));
}

}  // namespace

Task<StoreResult<PreparedDatabase>> prepare_database_encryption(fs::path db_path,
                                                                Milliseconds max_wait,
                                                                EncryptionServices services) {
  DbStatus status;
  co_await undo_old_file_encryption(db_path, services.file_encryption, status);

  auto classify = [db_path] { return sqlite_file_kind(db_path); };
  const auto kind = co_await blocking(std::move(classify));
  if (!kind) co_return std::unexpected(StoreError(kind.error()));
  auto read_key = [&credentials = services.credentials] { return read_database_key(credentials); };
  KeyRead key = co_await blocking(std::move(read_key));

  if (*kind == SqliteFileKind::Other) {
    if (!key) {
      status.locked = with_reason(kLockedKeyUnreadable, key.error());
      co_return LockedDatabase{std::move(status)};
    }
    if (!*key) {
      status.locked = kLockedNoKey;
      co_return LockedDatabase{std::move(status)};
    }
    auto store =
        co_await open_store_with_wait(db_path, copy_secret(**key), max_wait, services.clock);
    if (!store && store.error().kind() == StoreErrorKind::WrongKey) {
      status.locked = kLockedWrongKey;
      co_return LockedDatabase{std::move(status)};
    }
    co_return co_await finish_keyed_open(std::move(store), std::move(db_path), std::move(**key),
                                         services.clock, std::move(status));
  }

  if (key && !*key) key = co_await make_key(services.credentials);
  if (!key) {
    log::error(kEncryptionTarget, kNoKeyStaysPlain, log::kv("error", key.error()));
    status.error = with_reason(kNoKeyStaysPlainMessage, key.error());
    co_return co_await open_plain(std::move(db_path), max_wait, services.clock, std::move(status));
  }
  Secret& key_text = **key;
  if (*kind == SqliteFileKind::Plain) {
    std::function<Task<StoreResult<EncryptionSummary>>()> attempt = [&] {
      return services.convert(db_path, copy_secret(key_text), true, services.clock);
    };
    auto converted = co_await retry_while_busy(std::move(attempt), max_wait, services.clock);
    if (!converted) {
      const auto reason = converted.error().text();
      log::error(kEncryptionTarget, kConversionFailed, log::kv("error", reason));
      status.error = with_reason(kConversionFailedMessage, reason);
      co_return co_await open_plain(std::move(db_path), max_wait, services.clock,
                                    std::move(status));
    }
    log::info(kEncryptionTarget, kDatabaseEncrypted, log::kv("tables", converted->tables),
              log::kv("rows", converted->rows));
    if (converted->backup) status.backup = converted->backup->string();
  }
  // A new database, or the one just converted: a key that does not open it is no case for the
  // recovery screen.
  auto store =
      co_await open_store_with_wait(db_path, copy_secret(key_text), max_wait, services.clock);
  co_return co_await finish_keyed_open(std::move(store), std::move(db_path), std::move(key_text),
                                       services.clock, std::move(status));
}

}  // namespace zolt::store
