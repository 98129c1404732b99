#include <fmt/format.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>
#include <zolt/core/blocking.hpp>
#include <zolt/log/redact.hpp>
#include <zolt/store/authenticator.hpp>
#include <zolt/store/key_custody.hpp>
#include <zolt/store/recovery_key.hpp>
#include <zolt/store/settings.hpp>
#include <zolt/vault/entry.hpp>
#include <zolt/vault/vault_error.hpp>

namespace zolt::store {
namespace {

constexpr std::size_t kTotpSecretBytes = 20;
constexpr std::string_view kRfc4648Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
constexpr std::string_view kTotpTurnedOn = "security.totp_on";
constexpr std::string_view kTotpTurnedOff = "security.totp_off";

}  // namespace

Secret new_totp_secret() {
  std::array<std::uint8_t, kTotpSecretBytes> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("the system's random generator failed");
  }
  // Both alphabets give each 5-bit value one character: the same bits, another alphabet.
  std::string text = crockford_base32_encode(bytes);
  OPENSSL_cleanse(bytes.data(), bytes.size());
  for (char& c : text) c = kRfc4648Alphabet[kCrockfordAlphabet.find(c)];
  return Secret(std::move(text));
}

std::string totp_uri(std::string_view secret) {
  return fmt::format(
      "otpauth://totp/Dovra:Dovra?secret={}&issuer=Dovra&algorithm=SHA1&digits=6&period=30",
      secret);
}

Task<CommandReply> totp_begin(SecurityContext security, std::optional<Secret> password,
                              std::optional<Secret> code) {
  const auto hash = co_await get_password_hash(security.store);
  if (!hash) {
    co_return std::unexpected(std::string(kSetPasswordBeforeTotp));
  }
  const bool totp_was_on = co_await is_totp_on(security.store);
  Secret typed = password ? std::move(*password) : Secret();
  auto checked = co_await verify_password_and_code(security, std::move(typed), std::move(code));
  if (!checked) co_return std::unexpected(std::move(checked.error()));

  Secret secret = new_totp_secret();
  nlohmann::ordered_json reply;
  reply["secret"] = std::string(secret.expose());
  reply["uri"] = totp_uri(secret.expose());
  security.lock.pending_totp().put(
      PendingTotp{std::move(secret), totp_was_on, security.clock.steady_now()});
  co_return reply;
}

Task<CommandReply> totp_enable(SecurityContext security, Secret code) {
  auto& slot = security.lock.pending_totp();
  auto setup = slot.copy();
  if (!setup) co_return std::unexpected(std::string(kTotpNothingPending));
  const bool totp_on = co_await is_totp_on(security.store);
  // A steady clock that went back counts as no time passed.
  if (security.clock.steady_now() > setup->created_at + kPendingTotpLifetime) {
    slot.clear();
    co_return std::unexpected(std::string(kTotpSetupTooOld));
  }
  if (totp_on && !setup->totp_was_on) {
    slot.clear();
    co_return std::unexpected(std::string(kTotpReplaceNeedsCode));
  }
  const auto step =
      accepted_code_step(setup->secret.expose(), code.expose(), unix_seconds(security.clock.now()));
  if (!step) co_return std::unexpected(std::string(kTotpCodeMismatch));

  log::redact_register_secret(setup->secret.expose());
  auto store_secret = [&credentials = security.credentials, secret = copy_secret(setup->secret)] {
    return vault::vault_set(
        credentials, vault::vault_entry_name(vault::SecretKind::LocalApiKey, vault::kAppTotpId),
        secret.expose());
  };
  auto stored = co_await blocking(std::move(store_secret));
  if (!stored) co_return std::unexpected(vault::vault_error_fmt(stored.error()));
  auto turned_on = co_await put_setting_bool(security.store, std::string(kTotpOnSetting), true);
  if (!turned_on) co_return std::unexpected(turned_on.error().text());
  slot.clear();
  // The code that proved the setup does not unlock the app again.
  auto gate = co_await security.lock.verification_gate().lock();
  security.lock.record_code_step(*step);
  gate.unlock();
  co_await audit_security_event(security.store, std::string(kTotpTurnedOn));
  co_return nlohmann::ordered_json();
}

Task<CommandReply> totp_disable(SecurityContext security, Secret password, Secret code) {
  auto checked = co_await verify_password_and_code(security, std::move(password), std::move(code));
  if (!checked) co_return std::unexpected(std::move(checked.error()));
  auto turned_off = co_await put_setting_bool(security.store, std::string(kTotpOnSetting), false);
  if (!turned_off) co_return std::unexpected(turned_off.error().text());
  co_await delete_authenticator_secret(security.credentials);
  co_await audit_security_event(security.store, std::string(kTotpTurnedOff));
  co_return nlohmann::ordered_json();
}

}  // namespace zolt::store
