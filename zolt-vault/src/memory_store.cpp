#include <zolt/vault/memory_store.hpp>

namespace zolt::vault {

VaultResult<Secret> MemoryCredentialStore::read(const std::string& entry) {
  std::lock_guard lock(mutex_);
  const auto found = entries_.find(entry);
  if (found == entries_.end()) return std::unexpected(VaultError{VaultErrorKind::NotFound, entry});
  return Secret(std::string(found->second.expose()));
}

VaultResult<void> MemoryCredentialStore::write(const std::string& entry, std::string_view value) {
  std::lock_guard lock(mutex_);
  entries_.insert_or_assign(entry, Secret(std::string(value)));
  return {};
}

VaultResult<void> MemoryCredentialStore::remove(const std::string& entry) {
  std::lock_guard lock(mutex_);
  if (entries_.erase(entry) == 0) {
    return std::unexpected(VaultError{VaultErrorKind::NotFound, entry});
  }
  return {};
}

}  // namespace zolt::vault
