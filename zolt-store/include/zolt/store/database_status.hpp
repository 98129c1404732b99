#pragma once
// What the start found about the database, kept for the whole run and shown by the
// `database_status` command.
#include <mutex>
#include <optional>
#include <string_view>
#include <zolt/core/task.hpp>
#include <zolt/store/encryption.hpp>
#include <zolt/store/security_commands.hpp>
#include <zolt/store/store.hpp>

namespace zolt::store {

inline constexpr std::string_view kRecoveryKeySavedAtSetting = "security.recovery_key_saved_at";
inline constexpr std::string_view kRecoveryReminderDismissedSetting =
    "security.recovery_key_reminder_dismissed";

// Registered after every start that did not fail; written once, then only read.
class DbState {
 public:
  explicit DbState(DbStatus status) : status_(std::move(status)) {}
  DbStatus status() const {
    std::lock_guard lock(mutex_);
    return status_;
  }

 private:
  mutable std::mutex mutex_;
  DbStatus status_;
};

// {"encrypted", "locked", "error", "backup", "efsRetired", "recoveryKeySavedAt",
// "reminderDismissed"}. `store` is the open database of a normal run and none in a locked start,
// where the two reminder members are null and false; a setting that cannot be read counts as
// absent. `state` must outlive the call.
Task<CommandReply> database_status(const DbState& state, std::optional<Store> store);

}  // namespace zolt::store
