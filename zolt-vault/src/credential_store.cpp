#include <optional>
#include <zolt/log/redact.hpp>
#include <zolt/core/utf8.hpp>
#include <zolt/vault/credential_store.hpp>

namespace zolt::vault {
namespace {

VaultError unavailable(std::string description) {
  return {VaultErrorKind::Unavailable, std::move(description)};
}

// UTF-16 code units of a valid UTF-8 text.
std::size_t utf16_units(std::string_view text) {
  std::size_t units = 0;
  while (!text.empty()) {
    const Utf8Step step = decode_utf8(text);
    units += step.code_point > 0xFFFF ? 2 : 1;
    text.remove_prefix(step.length);
  }
  return units;
}

std::optional<VaultError> check_entry_name(std::string_view entry) {
  if (!is_valid_utf8(entry)) return unavailable(store_failure::invalid("user", "not UTF-8"));
  if (entry.size() > kMaxEntryNameBytes) {
    return unavailable(store_failure::too_long("user", kMaxEntryNameBytes));
  }
  return std::nullopt;
}

std::optional<VaultError> check_value(std::string_view value) {
  if (!is_valid_utf8(value)) {
    return unavailable(store_failure::invalid("password", "not UTF-8"));
  }
  if (2 * utf16_units(value) > kMaxValueUtf16Bytes) {
    return unavailable(store_failure::too_long("password encoded as UTF-16", kMaxValueUtf16Bytes));
  }
  return std::nullopt;
}

}  // namespace

VaultResult<Secret> vault_get(CredentialStore& store, std::string_view entry) {
  if (auto refused = check_entry_name(entry)) return std::unexpected(std::move(*refused));
  return store.read(std::string(entry));
}

VaultResult<Secret> vault_get_secret(CredentialStore& store, SecretKind kind, std::string_view id) {
  auto value = vault_get(store, vault_entry_name(kind, id));
  if (value) log::redact_register_secret(value->expose());
  return value;
}

VaultResult<void> vault_set(CredentialStore& store, std::string_view entry,
                            std::string_view value) {
  if (auto refused = check_entry_name(entry)) return std::unexpected(std::move(*refused));
  if (auto refused = check_value(value)) return std::unexpected(std::move(*refused));
  return store.write(std::string(entry), value);
}

VaultResult<void> vault_delete(CredentialStore& store, std::string_view entry) {
  if (auto refused = check_entry_name(entry)) return std::unexpected(std::move(*refused));
  return store.remove(std::string(entry));
}

}  // namespace zolt::vault
