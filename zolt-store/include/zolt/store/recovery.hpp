#pragma once
// The recovery key: the database key written as 56 characters of Crockford base 32 (52 for the
// key, 4 check characters), shown in 14 groups of four, and the commands that show it, take it
// back, and remember that the user saved it.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <zolt/core/clock.hpp>
#include <zolt/core/secret.hpp>
#include <zolt/core/task.hpp>
#include <zolt/store/security_commands.hpp>
#include <zolt/store/store.hpp>
#include <zolt/vault/credential_store.hpp>

namespace zolt::store {

inline constexpr std::string_view kDbCryptoTarget = "zolt_app_lib::db_crypto";

// Takes the number of letters and digits typed.
inline constexpr std::string_view kRecoveryKeyLength =
    "A recovery key has 56 letters and digits; this one has {}.";
// Follows the character in double quotes.
inline constexpr std::string_view kRecoveryKeyBadCharacter = " can't be in a recovery key.";
inline constexpr std::string_view kRecoveryKeyTypo = "This recovery key has a typo.";
inline constexpr std::string_view kRecoveryKeyCheckMismatch =
    "This recovery key has a typo: its last four characters don't match the rest.";
inline constexpr std::string_view kRecoveryKeyNotEncrypted =
    "The database isn't encrypted, so there's no key to restore.";
inline constexpr std::string_view kRecoveryKeyDoesNotOpen =
    "This recovery key doesn't open this database. Check it against the one you saved for this "
    "database.";
inline constexpr std::string_view kNoDatabaseKey = "There's no database key on this computer.";
inline constexpr std::string_view kRestoredRestarting =
    "database key restored from the recovery key; restarting";

// The display form: 56 characters in 14 groups of four joined by "-".
Secret format_recovery_key(std::span<const std::uint8_t, 32> key);

// The key text (64 lower-case hex digits) of a typed recovery key. Only ASCII letters and digits
// count, in any case, with I and L read as 1 and O as 0; a wrong length, a U among the key
// characters, stray bits in the 52nd character or check characters that do not match give the
// sentence to show.
std::expected<Secret, std::string> parse_recovery_key(std::string_view typed);

enum class RecoveryRestore {
  Restored,       // a normal run: the key is stored and the run goes on (answer null)
  RestartNeeded,  // the locked start: the key is stored and the application must restart
};

// Stores the key of a typed recovery key once it has opened the encrypted database at `db_path`.
// `store` is the open database of a normal run (the restore is audited there) and none in a
// locked start. A failure before the key is stored leaves the credential store as it was.
Task<std::expected<RecoveryRestore, std::string>> restore_recovery_key(
    std::filesystem::path db_path, Secret code, vault::CredentialStore& credentials,
    std::optional<Store> store);

// The stored key in its display form, registered with the redactor; audited.
Task<CommandReply> export_recovery_key(Store store, vault::CredentialStore& credentials);

// Remembers when the user confirmed saving the recovery key; audited.
Task<CommandReply> recovery_key_saved(Store store, Clock& clock);

Task<CommandReply> dismiss_recovery_reminder(Store store);

}  // namespace zolt::store
