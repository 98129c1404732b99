#include <fmt/format.h>

#include <zolt/core/blocking.hpp>
#include <zolt/log/log.hpp>
#include <zolt/log/redact.hpp>
#include <zolt/store/app_password.hpp>
#include <zolt/store/key_custody.hpp>
#include <zolt/store/security_commands.hpp>
#include <zolt/store/settings.hpp>

namespace zolt::store {
namespace {

namespace fs = std::filesystem;

inline constexpr std::string_view kPasswordSet = "security.password_set";
inline constexpr std::string_view kPasswordRemoved = "security.password_removed";
inline constexpr std::string_view kUnlocked = "security.unlocked";
inline constexpr std::string_view kPasswordResetEvent = "security.password_reset_by_file";

CommandReply done() { return nlohmann::ordered_json(); }

}  // namespace

Task<CommandReply> set_app_password(SecurityContext security, std::optional<Secret> current,
                                    Secret new_password) {
  const auto stored = co_await get_password_hash(security.store);
  if (stored) {
    Secret typed = current ? std::move(*current) : Secret();
    auto checked = co_await verify_password_and_code(security, std::move(typed), std::nullopt);
    if (!checked) co_return std::unexpected(std::string(kCurrentPasswordWrong));
  }
  log::redact_register_secret(new_password.expose());
  if (password_length(new_password.expose()) < kMinPasswordLen) {
    co_return std::unexpected(fmt::format(fmt::runtime(kPasswordTooShort), kMinPasswordLen));
  }
  auto hash_new = [password = std::move(new_password)] {
    return hash_app_password(password.expose());
  };
  auto hash = co_await blocking(std::move(hash_new));
  if (!hash) co_return std::unexpected(std::move(hash.error()));
  auto written = co_await put_setting_string(security.store, std::string(kPasswordHashSetting),
                                             std::move(*hash));
  if (!written) co_return std::unexpected(written.error().text());
  co_await audit_security_event(security.store, std::string(kPasswordSet));
  co_return done();
}

Task<CommandReply> clear_app_password(SecurityContext security, Secret current,
                                      std::optional<Secret> code) {
  auto checked = co_await verify_password_and_code(security, std::move(current), std::move(code));
  if (!checked) co_return std::unexpected(std::move(checked.error()));
  auto removed = co_await delete_setting(security.store, std::string(kPasswordHashSetting));
  if (!removed) co_return std::unexpected(removed.error().text());
  auto totp_off = co_await put_setting_bool(security.store, std::string(kTotpOnSetting), false);
  if (!totp_off) co_return std::unexpected(totp_off.error().text());
  co_await delete_authenticator_secret(security.credentials);
  co_await audit_security_event(security.store, std::string(kPasswordRemoved));
  co_return done();
}

Task<CommandReply> lock_app(SecurityContext security) {
  const auto hash = co_await get_password_hash(security.store);
  if (!hash) {
    co_return std::unexpected(std::string(kSetPasswordFirst));
  }
  security.lock.set_locked(true);
  co_return done();
}

Task<CommandReply> unlock_app(SecurityContext security, Secret password,
                              std::optional<Secret> code) {
  auto checked = co_await verify_password_and_code(security, std::move(password), std::move(code));
  if (!checked) {
    log::warn(kSecurityTarget, kWrongPasswordLogged);
    co_return std::unexpected(std::move(checked.error()));
  }
  security.lock.set_locked(false);
  co_await audit_security_event(security.store, std::string(kUnlocked));
  co_return done();
}

Task<CommandReply> security_status(SecurityContext security) {
  const auto hash = co_await get_password_hash(security.store);
  const bool totp_on = co_await is_totp_on(security.store);
  nlohmann::ordered_json status;
  status["passwordSet"] = hash.has_value();
  status["totpOn"] = totp_on;
  status["locked"] = security.lock.locked();
  co_return status;
}

Task<void> apply_reset_password_file(SecurityContext security, fs::path data_folder) {
  const auto marker = data_folder / kResetPasswordFile;
  std::error_code error;
  if (fs::exists(marker, error) && !error) {
    (void)co_await delete_setting(security.store, std::string(kPasswordHashSetting));
    (void)co_await put_setting_bool(security.store, std::string(kTotpOnSetting), false);
    co_await delete_authenticator_secret(security.credentials);
    auto remove = [marker] {
      std::error_code ignored;
      fs::remove(marker, ignored);
    };
    co_await blocking(std::move(remove));
    co_await audit_security_event(security.store, std::string(kPasswordResetEvent));
    log::warn(kSecurityTarget, kPasswordResetByFile);
  }
  // A hash that cannot be read keeps the app locked: it must never unlock itself.
  const auto hash = co_await get_setting_string(security.store, std::string(kPasswordHashSetting));
  security.lock.set_locked(!hash || hash->has_value());
}

}  // namespace zolt::store
