#pragma once
// The app lock: the flag that keeps the window's commands out while it is set, the one check of
// the app password and authenticator code that every command asking for them goes through, and
// the growing wait after wrong attempts.
#include <atomic>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <zolt/core/async_mutex.hpp>
#include <zolt/core/clock.hpp>
#include <zolt/core/secret.hpp>
#include <zolt/core/task.hpp>
#include <zolt/store/store.hpp>
#include <zolt/store/totp_setup.hpp>
#include <zolt/vault/credential_store.hpp>

namespace zolt::store {

inline constexpr std::string_view kSecurityTarget = "zolt_app_lib::security";

inline constexpr std::string_view kPasswordHashSetting = "security.password_hash";
inline constexpr std::string_view kTotpOnSetting = "security.totp_on";
inline constexpr std::string_view kUnlockMissesSetting = "security.unlock_misses";
inline constexpr std::string_view kUnlockRetryAtSetting = "security.unlock_retry_at";

// Each takes the seconds to wait.
inline constexpr std::string_view kTooManyAttempts = "Too many wrong attempts. Try again in {} s.";
inline constexpr std::string_view kWrongPasswordOrCode = "That password or code is not right.";
inline constexpr std::string_view kWrongPasswordOrCodeWait =
    "That password or code is not right. Try again in {} s.";

// The wait after `misses` wrong attempts in a row: none for the first two, then 5 s doubling per
// miss, at most 900 s.
std::uint64_t lockout_wait_seconds(std::uint32_t misses);

// The app lock of the process: made once and shared by the IPC lock guard and the commands.
class AppLock {
 public:
  // Read by the IPC lock guard before every command; no ordering with other memory is needed.
  bool locked() const { return locked_.load(std::memory_order_relaxed); }
  void set_locked(bool locked) { locked_.store(locked, std::memory_order_relaxed); }

  // Admits one verification at a time, so the miss count and the wait are read and written by
  // one attempt after the other.
  AsyncMutex& verification_gate() { return gate_; }

  // Under the gate: whether an authenticator code of the 30-second step `step` may still be
  // accepted, that is no code of this step or a later one was accepted before.
  bool code_step_unused(std::uint64_t step) const {
    return !last_code_step_ || step > *last_code_step_;
  }
  void record_code_step(std::uint64_t step) { last_code_step_ = step; }

  PendingTotpSlot& pending_totp() { return pending_totp_; }

 private:
  std::atomic<bool> locked_{false};
  AsyncMutex gate_;
  std::optional<std::uint64_t> last_code_step_;
  PendingTotpSlot pending_totp_;
};

// What the app-lock commands work with: a handle, cheap to copy. The lock, the credential store
// and the clock must outlive every command.
class SecurityContext {
 public:
  SecurityContext(Store store, AppLock& lock, vault::CredentialStore& credentials, Clock& clock)
      : store(std::move(store)), lock(lock), credentials(credentials), clock(clock) {}

  Store store;
  AppLock& lock;
  vault::CredentialStore& credentials;
  Clock& clock;
};

// Whole seconds of UTC since the Unix epoch; 0 before it.
std::uint64_t unix_seconds(UtcTime at);

// The text setting under `key`, or none when it is absent or cannot be read.
Task<std::optional<std::string>> text_setting_or_none(Store store, std::string key);

// The boolean setting under `key`: false when it is absent, `unreadable` when it cannot be read.
Task<bool> bool_setting(Store store, std::string key, bool unreadable);

// The stored PHC string, or none when no password is set or the setting cannot be read.
Task<std::optional<std::string>> get_password_hash(Store store);

// Whether the authenticator code is required: false when the setting is absent, and true when it
// cannot be read, so that a damaged setting never drops the second factor.
Task<bool> is_totp_on(Store store);

// The 30-second step whose code `code` is, when it is the code of the step before, at or after
// `now` (whole Unix seconds) for `secret`; none otherwise.
std::optional<std::uint64_t> accepted_code_step(std::string_view secret, std::string_view code,
                                                std::uint64_t now);

// The one check of the app password (and, while the authenticator is on, of a code that has not
// been accepted before) behind every command that asks for them. During a wait it refuses at once
// ("Too many wrong attempts. Try again in {} s."); a wrong attempt counts a miss and sets the next
// wait ("That password or code is not right.", with " Try again in {} s." once there is a wait);
// a right one registers the password with the redactor and clears both counters. Without a stored
// password every attempt is wrong.
Task<std::expected<void, std::string>> verify_password_and_code(SecurityContext security,
                                                                Secret password,
                                                                std::optional<Secret> code);

// Appends an audit event of the user without entity, mode or details; a failure is dropped.
Task<void> audit_security_event(Store store, std::string kind);

// Deletes the authenticator's secret from the credential store; a failure (a missing entry
// too) is dropped.
Task<void> delete_authenticator_secret(vault::CredentialStore& credentials);

}  // namespace zolt::store
