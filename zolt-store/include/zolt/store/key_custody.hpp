#pragma once
// The database key in the credential store: 64 lower-case hexadecimal digits under the entry
// "database-key:zolt.db". The calls block on the credential store: coroutines run them through
// blocking().
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <zolt/core/secret.hpp>
#include <zolt/vault/credential_store.hpp>

namespace zolt::store {

inline constexpr std::string_view kDatabaseKeyDamaged =
    "the database key in the credential store is damaged";
inline constexpr std::string_view kDatabaseKeyNotKept =
    "the credential store didn't keep the database key";

// No key, the key trimmed of white space and lower-cased, or the sentence why it cannot be read:
// the store's own error text, or kDatabaseKeyDamaged when the value is not 64 hexadecimal digits.
std::expected<std::optional<Secret>, std::string> read_database_key(
    vault::CredentialStore& credentials);

// Registers the key with the redactor, writes it and reads it back: a store that reports success
// but does not give the same key back fails with kDatabaseKeyNotKept.
std::expected<void, std::string> store_database_key(vault::CredentialStore& credentials,
                                                    const Secret& key_text);

// A second copy of a key, wiped like the first when it goes.
Secret copy_secret(const Secret& secret);

}  // namespace zolt::store
