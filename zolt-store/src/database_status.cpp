#include <zolt/store/app_lock.hpp>
#include <zolt/store/database_status.hpp>

namespace zolt::store {
namespace {

nlohmann::ordered_json text_or_null(const std::optional<std::string>& text) {
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json();
}

}  // namespace

Task<CommandReply> database_status(const DbState& state, std::optional<Store> store) {
  const DbStatus status = state.status();
  std::optional<std::string> saved_at;
  bool dismissed = false;
  if (store) {
    saved_at = co_await text_setting_or_none(*store, std::string(kRecoveryKeySavedAtSetting));
    dismissed =
        co_await bool_setting(*store, std::string(kRecoveryReminderDismissedSetting), false);
  }
  nlohmann::ordered_json reply;
  reply["encrypted"] = status.encrypted;
  reply["locked"] = text_or_null(status.locked);
  reply["error"] = text_or_null(status.error);
  reply["backup"] = text_or_null(status.backup);
  reply["efsRetired"] = status.efs_retired;
  reply["recoveryKeySavedAt"] = text_or_null(saved_at);
  reply["reminderDismissed"] = dismissed;
  co_return reply;
}

}  // namespace zolt::store
