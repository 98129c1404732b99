#include <zolt/store/notification_settings.hpp>

namespace zolt::store {
namespace {

using Categories = std::vector<NotifyCategory>;

nlohmann::ordered_json category_words(const Categories& categories) {
  auto words = nlohmann::ordered_json::array();
  for (const auto category : categories) words.push_back(json::enum_text(category));
  return words;
}

}  // namespace

json::JsonResult<OsPrefs> decode_json(json::Node value, std::type_identity<OsPrefs>) {
  auto r = value.object("struct OsPrefs");
  if (!r) return std::unexpected(std::move(r.error()));
  auto enabled = r->required<bool>("enabled");
  auto categories = r->required<Categories>("categories");
  return r->finish([&] { return OsPrefs{*enabled, std::move(*categories)}; });
}

json::JsonResult<TelegramPrefs> decode_json(json::Node value, std::type_identity<TelegramPrefs>) {
  auto r = value.object("struct TelegramPrefs");
  if (!r) return std::unexpected(std::move(r.error()));
  auto enabled = r->required<bool>("enabled");
  auto chat_id = r->optional<std::string>("chatId");
  auto categories = r->required<Categories>("categories");
  auto commands = r->with_default("commands", false);
  return r->finish([&] {
    return TelegramPrefs{*enabled, std::move(*chat_id), std::move(*categories), *commands};
  });
}

json::JsonResult<WhatsAppPrefs> decode_json(json::Node value, std::type_identity<WhatsAppPrefs>) {
  auto r = value.object("struct WhatsAppPrefs");
  if (!r) return std::unexpected(std::move(r.error()));
  auto enabled = r->required<bool>("enabled");
  auto phone_number_id = r->required<std::string>("phoneNumberId");
  auto to = r->required<std::string>("to");
  auto template_name = r->required<std::string>("template");
  auto language = r->required<std::string>("language");
  auto categories = r->required<Categories>("categories");
  return r->finish([&] {
    return WhatsAppPrefs{*enabled,
                         std::move(*phone_number_id),
                         std::move(*to),
                         std::move(*template_name),
                         std::move(*language),
                         std::move(*categories)};
  });
}

json::JsonResult<NotifySettings> decode_json(json::Node value, std::type_identity<NotifySettings>) {
  auto r = value.object("struct NotifySettings");
  if (!r) return std::unexpected(std::move(r.error()));
  auto os = r->required<OsPrefs>("os");
  auto telegram = r->required<TelegramPrefs>("telegram");
  auto whatsapp = r->required<WhatsAppPrefs>("whatsapp");
  return r->finish([&] {
    return NotifySettings{std::move(*os), std::move(*telegram), std::move(*whatsapp)};
  });
}

void to_json(nlohmann::ordered_json& json, const OsPrefs& prefs) {
  json = {{"enabled", prefs.enabled}, {"categories", category_words(prefs.categories)}};
}

void to_json(nlohmann::ordered_json& json, const TelegramPrefs& prefs) {
  json = {{"enabled", prefs.enabled},
          {"chatId", prefs.chat_id ? nlohmann::ordered_json(*prefs.chat_id)
                                   : nlohmann::ordered_json(nullptr)},
          {"categories", category_words(prefs.categories)},
          {"commands", prefs.commands}};
}

void to_json(nlohmann::ordered_json& json, const WhatsAppPrefs& prefs) {
  json = {{"enabled", prefs.enabled},
          {"phoneNumberId", prefs.phone_number_id},
          {"to", prefs.to},
          {"template", prefs.template_name},
          {"language", prefs.language},
          {"categories", category_words(prefs.categories)}};
}

void to_json(nlohmann::ordered_json& json, const NotifySettings& settings) {
  json = {{"os", settings.os}, {"telegram", settings.telegram}, {"whatsapp", settings.whatsapp}};
}

}  // namespace zolt::store
