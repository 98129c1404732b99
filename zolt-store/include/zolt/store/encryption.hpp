#pragma once
// The start-up decision about the database: undo the old per-file encryption, classify the file,
// take the key from the credential store (or make and keep one), convert a plain database, open
// the store and encrypt plain backups, or end locked when this computer has no key that opens
// the file.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <zolt/core/clock.hpp>
#include <zolt/core/secret.hpp>
#include <zolt/core/task.hpp>
#include <zolt/store/conversion.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/file_encryption_undo.hpp>
#include <zolt/store/store.hpp>
#include <zolt/vault/credential_store.hpp>

namespace zolt::store {

// The reasons a start stays locked, shown on the recovery screen. The first takes the
// credential store's error.
inline constexpr std::string_view kLockedKeyUnreadable =
    "Dovra couldn't read its database key from Windows Credential Manager ({}). Restart the "
    "computer and try again, or enter the recovery key.";
inline constexpr std::string_view kLockedNoKey =
    "This computer doesn't have the key to Dovra's database. Enter the recovery key you saved to "
    "open it.";
inline constexpr std::string_view kLockedWrongKey =
    "The key on this computer doesn't open Dovra's database (it may come from another computer). "
    "Enter the recovery key saved for this database.";

// The problems a start goes on with, each with its log event.
inline constexpr std::string_view kFileEncryptionNotUndone =
    "couldn't undo the old Windows file encryption";
inline constexpr std::string_view kFileEncryptionNotUndoneMessage =
    "Dovra couldn't undo the old Windows file encryption ({}); it tries again at the next start.";
inline constexpr std::string_view kNoKeyStaysPlain =
    "no database key; the database stays unencrypted";
inline constexpr std::string_view kNoKeyStaysPlainMessage =
    "The database isn't encrypted: Dovra couldn't keep a key in Windows Credential Manager ({}). "
    "It tries again at the next start.";
inline constexpr std::string_view kConversionFailed =
    "encrypting the database failed; it stays as it was";
inline constexpr std::string_view kConversionFailedMessage =
    "Dovra couldn't encrypt the database, so it stays as it was, not encrypted: {}. It tries "
    "again at the next start.";
inline constexpr std::string_view kDatabaseEncrypted = "database encrypted";

// What the start found and did about the database.
struct DbStatus {
  std::optional<std::string> locked;  // why the database stays locked and what to do
  std::optional<std::string> error;   // the last problem the start went on with
  std::optional<std::string> backup;  // the plain backup a conversion wrote in this start
  bool encrypted = false;             // opened with its key in this start
  bool efs_retired = false;           // the old per-file encryption was undone in this start

  bool operator==(const DbStatus&) const = default;
};

struct OpenDatabase {
  Store store;
  DbStatus status;
};
struct LockedDatabase {
  DbStatus status;  // `locked` holds the reason
};
using PreparedDatabase = std::variant<OpenDatabase, LockedDatabase>;

// The conversion of a plain database, replaceable so that tests can hold the database busy.
using DatabaseConverter = std::function<Task<StoreResult<EncryptionSummary>>(std::filesystem::path,
                                                                             Secret, bool, Clock&)>;

// What the decision works with; all of it must outlive the call, the clock also the store.
class EncryptionServices {
 public:
  EncryptionServices(vault::CredentialStore& credentials, FileEncryption& file_encryption,
                     Clock& clock, DatabaseConverter convert = encrypt_plain_database)
      : credentials(credentials),
        file_encryption(file_encryption),
        clock(clock),
        convert(std::move(convert)) {}

  vault::CredentialStore& credentials;
  FileEncryption& file_encryption;
  Clock& clock;
  DatabaseConverter convert;
};

// Run once at start-up before anything else uses the database. An encrypted file opens with the
// stored key or ends Locked (key unreadable, missing, or not the file's). A missing, empty or
// plain file gets a key (a new one is kept in the credential store first) and is created
// encrypted or converted with a plain backup first, a busy database being retried every 500 ms
// until `max_wait` has passed; when no key can be kept or the conversion fails it opens plain,
// with the reason in `error`. After every keyed open the plain backups are encrypted. A StoreError
// is fatal: the file cannot be classified, or an open other than the keyed one of an encrypted
// file failed.
Task<StoreResult<PreparedDatabase>> prepare_database_encryption(std::filesystem::path db_path,
                                                                Milliseconds max_wait,
                                                                EncryptionServices services);

}  // namespace zolt::store
