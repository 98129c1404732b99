#pragma once
// A CredentialStore in memory, for tests of the parts that keep secrets.
#include <map>
#include <mutex>
#include <string>
#include <zolt/vault/credential_store.hpp>

namespace zolt::vault {

class MemoryCredentialStore final : public CredentialStore {
 public:
  VaultResult<Secret> read(const std::string& entry) override;
  VaultResult<void> write(const std::string& entry, std::string_view value) override;
  VaultResult<void> remove(const std::string& entry) override;

 private:
  std::mutex mutex_;
  std::map<std::string, Secret, std::less<>> entries_;
};

}  // namespace zolt::vault
