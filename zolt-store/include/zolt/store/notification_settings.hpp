#pragma once
// The user's notification choices, kept as one JSON value under the setting `notify.config`:
// which channels are on and which categories of events each receives. No secret is part of it.
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include <zolt/core/json_reader.hpp>

namespace zolt::store {

inline constexpr std::string_view kNotifyConfigKey = "notify.config";

enum class NotifyCategory { Trades, Errors, Risk, Connection };
constexpr auto json_enum_texts(std::type_identity<NotifyCategory>) {
  using E = json::EnumText<NotifyCategory>;
  return std::array{E{NotifyCategory::Trades, "trades"}, E{NotifyCategory::Errors, "errors"},
                    E{NotifyCategory::Risk, "risk"}, E{NotifyCategory::Connection, "connection"}};
}

// The desktop's own notifications.
struct OsPrefs {
  bool enabled = false;
  std::vector<NotifyCategory> categories;  // in the order given, repeats kept

  friend bool operator==(const OsPrefs&, const OsPrefs&) = default;
};

struct TelegramPrefs {
  bool enabled = false;
  std::optional<std::string> chat_id;
  std::vector<NotifyCategory> categories;
  bool commands = false;  // the bot's command switch

  friend bool operator==(const TelegramPrefs&, const TelegramPrefs&) = default;
};

struct WhatsAppPrefs {
  bool enabled = false;
  std::string phone_number_id;  // the sending number's id at the Cloud API
  std::string to;
  std::string template_name;  // the approved message template
  std::string language;
  std::vector<NotifyCategory> categories;

  friend bool operator==(const WhatsAppPrefs&, const WhatsAppPrefs&) = default;
};

struct NotifySettings {
  OsPrefs os;
  TelegramPrefs telegram;
  WhatsAppPrefs whatsapp;

  friend bool operator==(const NotifySettings&, const NotifySettings&) = default;
};

// Every member is required except the Telegram `chatId` (missing or null: none) and `commands`
// (missing: false); unknown members are skipped at every level, and a member given twice, a
// category outside the four words or a value of another JSON type refuses the whole value.
json::JsonResult<OsPrefs> decode_json(json::Node value, std::type_identity<OsPrefs>);
json::JsonResult<TelegramPrefs> decode_json(json::Node value, std::type_identity<TelegramPrefs>);
json::JsonResult<WhatsAppPrefs> decode_json(json::Node value, std::type_identity<WhatsAppPrefs>);
json::JsonResult<NotifySettings> decode_json(json::Node value, std::type_identity<NotifySettings>);

// The members in declared order under their JSON names, "chatId" as null when there is none.
void to_json(nlohmann::ordered_json& json, const OsPrefs& prefs);
void to_json(nlohmann::ordered_json& json, const TelegramPrefs& prefs);
void to_json(nlohmann::ordered_json& json, const WhatsAppPrefs& prefs);
void to_json(nlohmann::ordered_json& json, const NotifySettings& settings);

}  // namespace zolt::store
