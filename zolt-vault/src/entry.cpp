#include <fmt/format.h>

#include <zolt/vault/entry.hpp>

namespace zolt::vault {

std::string_view kind_text(SecretKind kind) {
  switch (kind) {
    case SecretKind::BrokerApiKey:
      return "broker-api-key";
    case SecretKind::BrokerApiSecret:
      return "broker-api-secret";
    case SecretKind::BrokerAccessToken:
      return "broker-access-token";
    case SecretKind::WebhookKey:
      return "webhook-key";
    case SecretKind::NgrokAuthtoken:
      return "ngrok-authtoken";
    case SecretKind::CloudflareTunnelToken:
      return "cloudflare-tunnel-token";
    case SecretKind::LocalApiKey:
      return "local-api-key";
    case SecretKind::TelegramBotToken:
      return "telegram-bot-token";
    case SecretKind::WhatsappToken:
      return "whatsapp-token";
    case SecretKind::ScriptEnv:
      return "script-env";
    case SecretKind::AgentApiKey:
      return "agent-api-key";
    case SecretKind::DatabaseKey:
      return "database-key";
  }
  return "unknown";
}

std::string vault_entry_name(SecretKind kind, std::string_view id) {
  return fmt::format("{}:{}", kind_text(kind), id);
}

}  // namespace zolt::vault
