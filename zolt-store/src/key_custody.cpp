#include <algorithm>
#include <cctype>
#include <zolt/log/redact.hpp>
#include <zolt/store/key_custody.hpp>
#include <zolt/vault/entry.hpp>

namespace zolt::store {
namespace {

constexpr std::size_t kKeyTextLength = 64;

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::expected<std::optional<Secret>, std::string> read_database_key(
    vault::CredentialStore& credentials) {
  auto stored =
      vault::vault_get_secret(credentials, vault::SecretKind::DatabaseKey, vault::kDatabaseKeyId);
  if (!stored) {
    if (stored.error().kind == vault::VaultErrorKind::NotFound) return std::optional<Secret>();
    return std::unexpected(vault::vault_error_fmt(stored.error()));
  }
  const std::string_view key = trimmed(stored->expose());
  const bool hex = std::ranges::all_of(
      key, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
  if (key.size() != kKeyTextLength || !hex) {
    return std::unexpected(std::string(kDatabaseKeyDamaged));
  }
  std::string lowered(key);
  std::ranges::transform(lowered, lowered.begin(),
                         [](char c) { return static_cast<char>(std::tolower(c)); });
  return std::optional<Secret>(Secret(std::move(lowered)));
}

std::expected<void, std::string> store_database_key(vault::CredentialStore& credentials,
                                                    const Secret& key_text) {
  log::redact_register_secret(key_text.expose());
  const auto entry = vault::vault_entry_name(vault::SecretKind::DatabaseKey, vault::kDatabaseKeyId);
  if (auto written = vault::vault_set(credentials, entry, key_text.expose()); !written) {
    return std::unexpected(vault::vault_error_fmt(written.error()));
  }
  auto kept = read_database_key(credentials);
  if (!kept) return std::unexpected(std::move(kept.error()));
  if (!*kept || !(**kept == key_text)) return std::unexpected(std::string(kDatabaseKeyNotKept));
  return {};
}

Secret copy_secret(const Secret& secret) { return Secret(std::string(secret.expose())); }

}  // namespace zolt::store
