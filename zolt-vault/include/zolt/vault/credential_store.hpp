#pragma once
// The one access layer to the secrets: a CredentialStore backend (the desktop's Secret Service,
// or memory in tests) behind functions that check the platform limits first, so a secret that
// one platform could not keep is refused on every platform alike.
//
// Every call is synchronous and may block on inter-process calls: coroutines run it through
// blocking(). The layer keeps no state of its own.
#include <cstddef>
#include <string>
#include <string_view>
#include <zolt/core/secret.hpp>
#include <zolt/vault/entry.hpp>
#include <zolt/vault/vault_error.hpp>

namespace zolt::vault {

// The credential manager's limits: the entry name is the user name; the value is stored as UTF-16
// (the target name, entry name plus ".com.velmora.zolt", always fits its own 32,767 bytes).
inline constexpr std::size_t kMaxEntryNameBytes = 513;
inline constexpr std::size_t kMaxValueUtf16Bytes = 2560;

// A backend. A missing entry is NotFound carrying the entry name; anything else Unavailable
// carrying the store layer's description (see store_failure).
class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  virtual VaultResult<Secret> read(const std::string& entry) = 0;
  virtual VaultResult<void> write(const std::string& entry, std::string_view value) = 0;
  virtual VaultResult<void> remove(const std::string& entry) = 0;
};

// Reads one entry without registering it with the redactor: the store probe's read.
VaultResult<Secret> vault_get(CredentialStore& store, std::string_view entry);

// Reads "<kind>:<id>" and registers the value with the redactor before handing it out.
VaultResult<Secret> vault_get_secret(CredentialStore& store, SecretKind kind, std::string_view id);

// Creates or replaces an entry. The caller registers the value with the redactor.
VaultResult<void> vault_set(CredentialStore& store, std::string_view entry, std::string_view value);

// A missing entry is NotFound.
VaultResult<void> vault_delete(CredentialStore& store, std::string_view entry);

}  // namespace zolt::vault
