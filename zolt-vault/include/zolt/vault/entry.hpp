#pragma once
// The names under which the system keeps its secrets: "<kind>:<id>", the id used as it is (it may
// itself hold ":", "/" or "."), every entry under the service kServiceName.
#include <string>
#include <string_view>

namespace zolt::vault {

inline constexpr std::string_view kServiceName = "com.velmora.zolt";
// Read by the store probe and never written: a missing entry is the healthy answer.
inline constexpr std::string_view kProbeEntry = "probe:zolt-health-check";

enum class SecretKind {
  BrokerApiKey,           // id: account id, or account id + kMarketDataIdSuffix
  BrokerApiSecret,        // id: as BrokerApiKey
  BrokerAccessToken,      // id: account id
  WebhookKey,             // id: strategy id, or kChartinkIdPrefix + strategy id
  NgrokAuthtoken,         // id: kDefaultId
  CloudflareTunnelToken,  // id: kDefaultId
  LocalApiKey,            // id: kDefaultId; kAppTotpId holds the app lock's authenticator secret
  TelegramBotToken,       // id: kDefaultId
  WhatsappToken,          // id: kDefaultId
  ScriptEnv,              // id: script id + "/" + the secret's name
  AgentApiKey,            // id: "openai", "anthropic", or "voice"
  DatabaseKey,            // id: kDatabaseKeyId
};

inline constexpr std::string_view kDefaultId = "default";
inline constexpr std::string_view kAppTotpId = "app-totp";
inline constexpr std::string_view kDatabaseKeyId = "zolt.db";
inline constexpr std::string_view kChartinkIdPrefix = "chartink:";
inline constexpr std::string_view kMarketDataIdSuffix = ".data";

// The kind's fixed text, for example "broker-api-key".
std::string_view kind_text(SecretKind kind);

std::string vault_entry_name(SecretKind kind, std::string_view id);

}  // namespace zolt::vault
