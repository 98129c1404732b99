#pragma once
// The front end's app-password commands and the reset file applied at start-up. Each command
// gives its JSON result (null unless said otherwise) or the sentence to show.
#include <expected>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <zolt/core/secret.hpp>
#include <zolt/core/task.hpp>
#include <zolt/store/app_lock.hpp>

namespace zolt::store {

using CommandReply = std::expected<nlohmann::ordered_json, std::string>;

inline constexpr std::string_view kCurrentPasswordWrong = "The current password is not right.";
inline constexpr std::string_view kPasswordTooShort = "Use at least {} characters.";
inline constexpr std::string_view kSetPasswordFirst =
    "Set an app password first (Settings → Security).";
inline constexpr std::string_view kWrongPasswordLogged = "wrong app password or code";
inline constexpr std::string_view kPasswordResetByFile =
    "app password cleared by the reset-password file";
inline constexpr std::string_view kResetPasswordFile = "reset-password";

// Sets or changes the password (a stored one must be confirmed with `current`; any failure of
// that check reads "The current password is not right."). Leaves the lock as it is.
Task<CommandReply> set_app_password(SecurityContext security, std::optional<Secret> current,
                                    Secret new_password);

// Removes the password and turns the authenticator off, after the check of `current` and `code`.
Task<CommandReply> clear_app_password(SecurityContext security, Secret current,
                                      std::optional<Secret> code);

// Locks the window; refused without a stored password.
Task<CommandReply> lock_app(SecurityContext security);

// Unlocks the window after the check of `password` and `code`; a refusal is logged.
Task<CommandReply> unlock_app(SecurityContext security, Secret password,
                              std::optional<Secret> code);

// {"passwordSet": ..., "totpOn": ..., "locked": ...}
Task<CommandReply> security_status(SecurityContext security);

// At start-up, once: a "reset-password" file or folder in the data folder clears the password
// and the authenticator and is deleted (each step's failure skipped). Then the app starts locked
// exactly when a password is stored, and also when that cannot be read.
Task<void> apply_reset_password_file(SecurityContext security, std::filesystem::path data_folder);

}  // namespace zolt::store
