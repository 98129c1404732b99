#include <fmt/format.h>
#include <openssl/crypto.h>

#include <array>
#include <cctype>
#include <zolt/core/blocking.hpp>
#include <zolt/core/rfc3339.hpp>
#include <zolt/log/log.hpp>
#include <zolt/log/redact.hpp>
#include <zolt/store/app_lock.hpp>
#include <zolt/store/database_status.hpp>
#include <zolt/store/files.hpp>
#include <zolt/store/key_custody.hpp>
#include <zolt/store/recovery.hpp>
#include <zolt/store/recovery_key.hpp>
#include <zolt/store/settings.hpp>

#include "sha256.hpp"

namespace zolt::store {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kBodyChars = 52;
constexpr std::size_t kRecoveryKeyChars = 56;
constexpr std::size_t kGroupChars = 4;

constexpr std::string_view kKeyShown = "database.recovery_key_shown";
constexpr std::string_view kKeySaved = "database.recovery_key_saved";
constexpr std::string_view kKeyRestored = "database.recovery_key_restored";

// 32 key bytes that are wiped when they go.
struct KeyBytes {
  std::array<std::uint8_t, kKeyBytes> bytes{};
  KeyBytes() = default;
  KeyBytes(const KeyBytes&) = delete;
  KeyBytes& operator=(const KeyBytes&) = delete;
  ~KeyBytes() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// The letters and digits of the typed text, upper case, with I and L as 1 and O as 0.
std::string normalised(std::string_view typed) {
  std::string kept;
  kept.reserve(typed.size());  // no reallocation leaves a partial copy behind
  for (const char c : typed) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || std::isalnum(byte) == 0) continue;
    const char upper = static_cast<char>(std::toupper(byte));
    kept += upper == 'I' || upper == 'L' ? '1' : upper == 'O' ? '0' : upper;
  }
  return kept;
}

int hex_value(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10;
}

// Performs the trial open of the restore: one connection, one query that reads the schema.
bool key_opens(const fs::path& db_path, const Secret& key_text) {
  auto options = sqlcipher_pragmas(db_path, &key_text);
  if (!options) return false;
  auto connection = sql::Connection::open(*options);
  if (!connection) return false;
  return (*connection)
      ->fetch_optional<std::int64_t>("SELECT COUNT(*) FROM sqlite_master")
      .has_value();
}

std::expected<RecoveryRestore, std::string> failed(std::string_view sentence) {
  return std::unexpected(std::string(sentence));
}

}  // namespace

Secret format_recovery_key(std::span<const std::uint8_t, 32> key) {
  const Secret body(crockford_base32_encode(key));  // 32 bytes make exactly 52 characters
  const std::string check = recovery_key_check_chars(key);
  std::string display;
  display.reserve(kRecoveryKeyChars + kRecoveryKeyChars / kGroupChars);  // no copy left behind
  for (std::size_t at = 0; at < kBodyChars; at += kGroupChars) {
    display.append(body.expose().substr(at, kGroupChars)).append("-");
  }
  display += check;
  return Secret(std::move(display));
}

std::expected<Secret, std::string> parse_recovery_key(std::string_view typed) {
  const Secret text(normalised(typed));
  const std::string_view chars = text.expose();
  if (chars.size() != kRecoveryKeyChars) {
    return std::unexpected(fmt::format(fmt::runtime(kRecoveryKeyLength), chars.size()));
  }
  KeyBytes key;
  std::uint32_t buffer = 0;  // bits not yet in a byte, in its low `pending` bits
  int pending = 0;
  std::size_t filled = 0;
  for (const char c : chars.substr(0, kBodyChars)) {
    const auto value = kCrockfordAlphabet.find(c);
    if (value == std::string_view::npos) {
      return std::unexpected(fmt::format("\"{}\"{}", c, kRecoveryKeyBadCharacter));
    }
    buffer = (buffer << 5) | static_cast<std::uint32_t>(value);
    pending += 5;
    if (pending >= 8 && filled < kKeyBytes) {
      pending -= 8;
      key.bytes[filled++] = static_cast<std::uint8_t>(buffer >> pending);
    }
  }
  const bool stray_bits = (buffer & ((1u << pending) - 1)) != 0;
  buffer = 0;
  if (stray_bits) return std::unexpected(std::string(kRecoveryKeyTypo));
  if (recovery_key_check_chars(key.bytes) != chars.substr(kBodyChars)) {
    return std::unexpected(std::string(kRecoveryKeyCheckMismatch));
  }
  return Secret(detail::lower_hex(key.bytes));
}

Task<std::expected<RecoveryRestore, std::string>> restore_recovery_key(
    fs::path db_path, Secret code, vault::CredentialStore& credentials,
    std::optional<Store> store) {
  auto key_text = parse_recovery_key(code.expose());
  if (!key_text) co_return std::unexpected(std::move(key_text.error()));
  auto classify = [db_path] { return sqlite_file_kind(db_path); };
  const auto kind = co_await blocking(std::move(classify));
  if (!kind) co_return std::unexpected(kind.error().message());
  if (*kind != SqliteFileKind::Other) co_return failed(kRecoveryKeyNotEncrypted);

  auto try_key = [db_path, key = copy_secret(*key_text)] { return key_opens(db_path, key); };
  const bool opens = co_await blocking(std::move(try_key));
  if (!opens) co_return failed(kRecoveryKeyDoesNotOpen);
  auto keep = [&credentials, key = std::move(*key_text)] {
    return store_database_key(credentials, key);
  };
  auto kept = co_await blocking(std::move(keep));
  if (!kept) co_return std::unexpected(std::move(kept.error()));

  if (store) {
    co_await audit_security_event(std::move(*store), std::string(kKeyRestored));
    co_return RecoveryRestore::Restored;
  }
  log::info(kDbCryptoTarget, kRestoredRestarting);
  co_return RecoveryRestore::RestartNeeded;
}

Task<CommandReply> export_recovery_key(Store store, vault::CredentialStore& credentials) {
  auto read = [&credentials] { return read_database_key(credentials); };
  auto key_text = co_await blocking(std::move(read));
  if (!key_text) co_return std::unexpected(std::move(key_text.error()));
  if (!*key_text) co_return std::unexpected(std::string(kNoDatabaseKey));
  KeyBytes key;
  const std::string_view hex = (*key_text)->expose();
  for (std::size_t i = 0; i < kKeyBytes; ++i) {
    key.bytes[i] =
        static_cast<std::uint8_t>(hex_value(hex[2 * i]) << 4 | hex_value(hex[2 * i + 1]));
  }
  const Secret display = format_recovery_key(key.bytes);
  log::redact_register_secret(display.expose());
  co_await audit_security_event(std::move(store), std::string(kKeyShown));
  co_return nlohmann::ordered_json(std::string(display.expose()));
}

Task<CommandReply> recovery_key_saved(Store store, Clock& clock) {
  const auto saved_at = format_rfc3339(clock.now(), UtcSuffix::PlusZero);
  auto written =
      co_await put_setting_json(store, std::string(kRecoveryKeySavedAtSetting), saved_at);
  if (!written) co_return std::unexpected(written.error().text());
  co_await audit_security_event(std::move(store), std::string(kKeySaved));
  co_return nlohmann::ordered_json();
}

Task<CommandReply> dismiss_recovery_reminder(Store store) {
  auto written =
      co_await put_setting_json(store, std::string(kRecoveryReminderDismissedSetting), true);
  if (!written) co_return std::unexpected(written.error().text());
  co_return nlohmann::ordered_json();
}

}  // namespace zolt::store
