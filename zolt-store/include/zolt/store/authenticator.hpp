#pragma once
// Setting up and turning off the authenticator code that the app lock asks for on top of the
// password. The new secret is kept pending (see PendingTotpSlot) until a code from the phone
// matches it; only then is it stored and the requirement turned on.
#include <optional>
#include <string>
#include <string_view>
#include <zolt/core/secret.hpp>
#include <zolt/core/task.hpp>
#include <zolt/store/app_lock.hpp>
#include <zolt/store/security_commands.hpp>

namespace zolt::store {

inline constexpr std::string_view kSetPasswordBeforeTotp = "Set an app password first.";
inline constexpr std::string_view kTotpNothingPending = "Start again: press Turn on.";
inline constexpr std::string_view kTotpSetupTooOld =
    "Start again: that setup is more than 10 minutes old.";
inline constexpr std::string_view kTotpReplaceNeedsCode =
    "Start again: replacing the authenticator needs the app password and its current code.";
inline constexpr std::string_view kTotpCodeMismatch =
    "That code doesn't match. Check the time on this PC and your phone.";

// 20 random bytes in RFC 4648 base 32, upper case, without padding: 32 characters.
Secret new_totp_secret();

// "otpauth://totp/Dovra:Dovra?secret={secret}&issuer=Dovra&algorithm=SHA1&digits=6&period=30"
std::string totp_uri(std::string_view secret);

// After the check of the password (and, while the authenticator is on, of its current code):
// a new pending setup, answered as {"secret": ..., "uri": ...}. Nothing is stored yet.
Task<CommandReply> totp_begin(SecurityContext security, std::optional<Secret> password,
                              std::optional<Secret> code);

// Finishes the pending setup when `code` matches its secret: stores the secret and turns the
// requirement on. Takes no password and counts no miss; a wrong code keeps the setup.
Task<CommandReply> totp_enable(SecurityContext security, Secret code);

// Turns the requirement off and deletes the secret, after the check of the password and code.
Task<CommandReply> totp_disable(SecurityContext security, Secret password, Secret code);

}  // namespace zolt::store
