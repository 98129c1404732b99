#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <zolt/core/blocking.hpp>
#include <zolt/log/redact.hpp>
#include <zolt/store/app_lock.hpp>
#include <zolt/store/audit.hpp>
#include <zolt/store/key_custody.hpp>
#include <zolt/store/settings.hpp>
#include <zolt/vault/app_password.hpp>
#include <zolt/vault/entry.hpp>
#include <zolt/vault/totp.hpp>

namespace zolt::store {
namespace {

constexpr std::uint64_t kFirstWaitSeconds = 5;
constexpr std::uint32_t kMissesBeforeWaits = 3;
constexpr std::uint32_t kMaxDoublings = 8;
constexpr std::uint64_t kMaxWaitSeconds = 900;

template <class T>
Task<std::optional<T>> read_or_none(Store store, std::string key) {
  auto value = co_await get_setting<T>(std::move(store), std::move(key));
  co_return value ? *value : std::nullopt;
}

Task<bool> password_matches(Store store, Secret password) {
  const auto hash = co_await get_password_hash(std::move(store));
  if (!hash) co_return false;
  auto verify = [password = std::move(password), hash = *hash] {
    return vault::verify_app_password(password.expose(), hash);
  };
  co_return co_await blocking(std::move(verify));
}

// The step of a right, unused authenticator code; none for any other code.
Task<std::optional<std::uint64_t>> fresh_code_step(SecurityContext security,
                                                   std::optional<Secret> code, std::uint64_t now) {
  auto read = [&credentials = security.credentials] {
    return vault::vault_get_secret(credentials, vault::SecretKind::LocalApiKey, vault::kAppTotpId);
  };
  const auto secret = co_await blocking(std::move(read));
  if (!secret) co_return std::nullopt;
  const auto step = accepted_code_step(secret->expose(), code ? code->expose() : "", now);
  if (!step || !security.lock.code_step_unused(*step)) co_return std::nullopt;
  co_return step;
}

// A wrong attempt: one more miss and the wait that follows it. Failed writes are dropped; the
// attempt is refused all the same.
Task<std::string> count_miss(SecurityContext security) {
  const auto misses =
      co_await read_or_none<std::uint32_t>(security.store, std::string(kUnlockMissesSetting));
  const std::uint32_t count =
      !misses ? 1 : *misses + (*misses < std::numeric_limits<std::uint32_t>::max() ? 1 : 0);
  (void)co_await put_setting_u32(security.store, std::string(kUnlockMissesSetting), count);
  const auto wait = lockout_wait_seconds(count);
  const auto retry_at = unix_seconds(security.clock.now()) + wait;
  (void)co_await put_setting_u64(security.store, std::string(kUnlockRetryAtSetting), retry_at);
  if (wait == 0) co_return std::string(kWrongPasswordOrCode);
  co_return fmt::format(fmt::runtime(kWrongPasswordOrCodeWait), wait);
}

}  // namespace

std::uint64_t lockout_wait_seconds(std::uint32_t misses) {
  if (misses < kMissesBeforeWaits) return 0;
  const auto doublings = std::min(misses - kMissesBeforeWaits, kMaxDoublings);
  return std::min(kFirstWaitSeconds << doublings, kMaxWaitSeconds);
}

std::uint64_t unix_seconds(UtcTime at) {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(at).time_since_epoch().count();
  return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

Task<std::optional<std::string>> text_setting_or_none(Store store, std::string key) {
  co_return co_await read_or_none<std::string>(std::move(store), std::move(key));
}

Task<std::optional<std::string>> get_password_hash(Store store) {
  co_return co_await text_setting_or_none(std::move(store), std::string(kPasswordHashSetting));
}

Task<bool> bool_setting(Store store, std::string key, bool unreadable) {
  const auto value = co_await get_setting_bool(std::move(store), std::move(key));
  co_return value ? value->value_or(false) : unreadable;
}

Task<bool> is_totp_on(Store store) {
  co_return co_await bool_setting(std::move(store), std::string(kTotpOnSetting), true);
}

std::optional<std::uint64_t> accepted_code_step(std::string_view secret, std::string_view code,
                                                std::uint64_t now) {
  if (!vault::totp_verify_code(secret, code, now)) return std::nullopt;
  // The accepted code is the typed text trimmed of white space, which holds no digit: the step
  // is the first whose code appears in the text, as the check compared them in that order.
  const std::uint64_t period = vault::kTotpPeriodSeconds;
  const std::array moments{now < period ? 0 : now - period, now, now + period};
  for (const auto moment : moments) {
    const auto expected = vault::totp_code_at(secret, moment);
    if (expected && code.find(*expected) != std::string_view::npos) return moment / period;
  }
  return std::nullopt;
}

Task<std::expected<void, std::string>> verify_password_and_code(SecurityContext security,
                                                                Secret password,
                                                                std::optional<Secret> code) {
  auto gate = co_await security.lock.verification_gate().lock();
  const auto retry_at =
      co_await read_or_none<std::uint64_t>(security.store, std::string(kUnlockRetryAtSetting));
  const auto now = unix_seconds(security.clock.now());
  if (retry_at && now < *retry_at) {
    co_return std::unexpected(fmt::format(fmt::runtime(kTooManyAttempts), *retry_at - now));
  }
  const bool password_ok = co_await password_matches(security.store, copy_secret(password));
  std::optional<std::uint64_t> code_step;
  const bool code_needed = co_await is_totp_on(security.store);
  if (code_needed) code_step = co_await fresh_code_step(security, std::move(code), now);

  if (!password_ok || (code_needed && !code_step)) {
    auto refusal = co_await count_miss(security);
    co_return std::unexpected(std::move(refusal));
  }
  if (code_step) security.lock.record_code_step(*code_step);
  log::redact_register_secret(password.expose());
  (void)co_await put_setting_u32(security.store, std::string(kUnlockMissesSetting), 0);
  (void)co_await put_setting_u64(security.store, std::string(kUnlockRetryAtSetting), 0);
  co_return std::expected<void, std::string>();
}

Task<void> audit_security_event(Store store, std::string kind) {
  NewAuditEvent event;
  event.kind = std::move(kind);
  (void)co_await append_audit_event(std::move(store), std::move(event));
}

Task<void> delete_authenticator_secret(vault::CredentialStore& credentials) {
  auto remove = [&credentials] {
    (void)vault::vault_delete(
        credentials, vault::vault_entry_name(vault::SecretKind::LocalApiKey, vault::kAppTotpId));
  };
  co_await blocking(std::move(remove));
}

}  // namespace zolt::store
