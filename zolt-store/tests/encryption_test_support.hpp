#pragma once
// Stand-ins for the operating system's services around the database key: a credential store
// that can fail or forget, and per-file encryption that can be set on files.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <zolt/core/time.hpp>
#include <zolt/store/file_encryption_undo.hpp>
#include <zolt/vault/entry.hpp>
#include <zolt/vault/memory_store.hpp>

namespace zolt::store::testing {

// 2025-01-02T03:44:55.678Z, and the name of a conversion's backup made then.
inline constexpr UtcTime kConversionStart{Milliseconds(1'735'789'495'678)};
inline constexpr std::string_view kConversionBackupName =
    "zolt-20250102T034455.678Z-pre-sqlcipher.db";

// A file with the plain header over pages that are no database: its conversion fails.
inline std::string not_a_database() {
  std::string text("SQLite format 3\0", 16);
  return text + std::string(4096, 'x');
}

class TestCredentialStore final : public vault::CredentialStore {
 public:
  vault::VaultResult<Secret> read(const std::string& entry) override {
    if (unavailable)
      return std::unexpected(vault::VaultError{vault::VaultErrorKind::Unavailable, "no session"});
    return memory.read(entry);
  }
  vault::VaultResult<void> write(const std::string& entry, std::string_view value) override {
    if (unavailable)
      return std::unexpected(vault::VaultError{vault::VaultErrorKind::Unavailable, "no session"});
    if (forgets_writes) return {};
    return memory.write(entry, value);
  }
  vault::VaultResult<void> remove(const std::string& entry) override {
    if (unavailable)
      return std::unexpected(vault::VaultError{vault::VaultErrorKind::Unavailable, "no session"});
    return memory.remove(entry);
  }

  static std::string database_key_entry() {
    return vault::vault_entry_name(vault::SecretKind::DatabaseKey, vault::kDatabaseKeyId);
  }
  void put(const std::string& entry, std::string_view value) { (void)memory.write(entry, value); }
  // The entry's value, or none.
  std::optional<std::string> get(const std::string& entry) {
    auto value = memory.read(entry);
    return value ? std::optional<std::string>(value->expose()) : std::nullopt;
  }

  bool unavailable = false;
  bool forgets_writes = false;  // reports success but keeps nothing

 private:
  vault::MemoryCredentialStore memory;
};

// Per-file encryption as earlier Windows installations left it: `encrypted` files report the
// flag until they are decrypted; decrypting a file in `undecryptable` fails.
class FakeFileEncryption final : public FileEncryption {
 public:
  bool is_encrypted(const std::filesystem::path& path) override { return encrypted.contains(path); }
  std::expected<void, std::error_code> decrypt(const std::filesystem::path& path) override {
    decrypted.push_back(path);
    if (undecryptable.contains(path))
      return std::unexpected(std::make_error_code(std::errc::permission_denied));
    encrypted.erase(path);
    return {};
  }

  std::set<std::filesystem::path> encrypted;
  std::set<std::filesystem::path> undecryptable;
  std::vector<std::filesystem::path> decrypted;
};

}  // namespace zolt::store::testing
