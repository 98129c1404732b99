#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <zolt/core/blocking.hpp>
#include <zolt/core/json_document.hpp>
#include <zolt/core/json_writer.hpp>
#include <zolt/log/log.hpp>
#include <zolt/log/redact.hpp>
#include <zolt/store/log_targets.hpp>
#include <zolt/store/strategies_file.hpp>
#include <zolt/store/strategy_rows.hpp>
#include <zolt/strategy/instant.hpp>
#include <zolt/strategy/validation.hpp>
#include <zolt/vault/random_key.hpp>

#include "strategy_rows_sql.hpp"
#include "symbol_map_sql.hpp"
#include "write_transaction.hpp"

namespace zolt::store {
namespace {

using ImportResult = std::expected<std::vector<ImportedStrategy>, std::string>;

constexpr std::string_view kLeftOut[] = {"webhookId", "brokerAccountId", "enabled", "createdAt",
                                         "updatedAt"};
constexpr std::string_view kKeyNotRemoved =
    "a webhook key of a failed strategies import could not be removed";

// One strategy of the file, ready to be written.
struct PlannedStrategy {
  strategy::Strategy strategy;
  std::vector<SymbolMapping> mappings;
  Secret webhook_key;

  std::string key_entry() const {
    return vault::vault_entry_name(vault::SecretKind::WebhookKey, strategy.id);
  }
};
using Plan = std::vector<PlannedStrategy>;

// The element's readable mappings, for the strategy `id`; the others are skipped.
std::vector<SymbolMapping> readable_mappings(const nlohmann::json& element, const std::string& id) {
  std::vector<SymbolMapping> mappings;
  if (!element.is_object()) return mappings;
  const auto found = element.find("symbolMaps");
  if (found == element.end() || !found->is_array()) return mappings;
  for (const auto& item : *found) {
    auto mapping = json::decode_value<SymbolMapping>(item);
    if (!mapping) continue;
    mapping->id.reset();
    mapping->strategy_id = id;
    mappings.push_back(std::move(*mapping));
  }
  return mappings;
}

// The element as a new strategy: fresh ids, off, paper, no account, created `now`.
std::expected<PlannedStrategy, std::string> plan_strategy(nlohmann::json element, std::size_t place,
                                                          UtcTime now) {
  const std::string id = "st_" + vault::random_hex(6);
  auto mappings = readable_mappings(element, id);
  if (element.is_object()) {
    const std::string stamp = strategy::instant_text(now);
    element["id"] = id;
    element["webhookId"] = "wh" + vault::random_hex(12);
    element["enabled"] = false;
    element["mode"] = json::enum_text(TradingMode::Paper);
    element["brokerAccountId"] = nullptr;
    element["createdAt"] = stamp;
    element["updatedAt"] = stamp;
  }
  auto strategy = json::decode_value<strategy::Strategy>(element);
  if (!strategy) {
    return std::unexpected(fmt::format(kImportInvalidStrategy, place, strategy.error().text()));
  }
  if (auto refused = strategy::validate_strategy_config(*strategy)) {
    return std::unexpected(fmt::format(kImportInvalidStrategy, place, *refused));
  }
  Secret key = vault::new_random_key();
  log::redact_register_secret(key.expose());
  return PlannedStrategy{std::move(*strategy), std::move(mappings), std::move(key)};
}

// Every strategy of the file, or the sentence of the first fault; nothing is written here.
std::expected<Plan, std::string> plan_import(std::string_view text, UtcTime now) {
  auto document = json::Document::parse(text);
  if (!document) return std::unexpected(std::string(kImportNotJson));
  // A document read as a whole keeps the last of a member given twice.
  const nlohmann::json file = document->root().to_json();
  const auto format = file.is_object() ? file.find("format") : file.end();
  if (format == file.end() || !format->is_string() ||
      format->get_ref<const std::string&>() != kStrategiesFormat) {
    return std::unexpected(std::string(kImportNotExported));
  }
  const auto strategies = file.find("strategies");
  if (strategies == file.end() || !strategies->is_array()) {
    return std::unexpected(std::string(kImportNoStrategies));
  }
  Plan plan;
  for (std::size_t i = 0; i < strategies->size(); ++i) {
    auto planned = plan_strategy((*strategies)[i], i + 1, now);
    if (!planned) return std::unexpected(std::move(planned.error()));
    plan.push_back(std::move(*planned));
  }
  return plan;
}

// Removes the keys of the first `count` strategies; a key that stays is logged, not returned.
void remove_keys(vault::CredentialStore& credentials, const Plan& plan, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (auto removed = vault::vault_delete(credentials, plan[i].key_entry()); !removed) {
      log::warn(kStoreTarget, kKeyNotRemoved, log::kv("strategy", plan[i].strategy.id),
                log::kv("error", vault::vault_error_fmt(removed.error())));
    }
  }
}

// Stores every key, or none: a refusal removes the keys stored before it.
std::expected<void, std::string> store_keys(vault::CredentialStore& credentials, const Plan& plan) {
  for (std::size_t i = 0; i < plan.size(); ++i) {
    auto stored = vault::vault_set(credentials, plan[i].key_entry(), plan[i].webhook_key.expose());
    if (!stored) {
      remove_keys(credentials, plan, i);
      return std::unexpected(vault::vault_error_fmt(stored.error()));
    }
  }
  return {};
}

StoreResult<void> write_rows(sql::Connection& connection, const Plan& plan) {
  for (const auto& planned : plan) {
    if (auto written = detail::upsert_strategy_row(connection, planned.strategy); !written) {
      return written;
    }
    for (const auto& mapping : planned.mappings) {
      auto saved = detail::replace_symbol_mapping(connection, mapping);
      if (!saved) return StoreResult<void>(std::unexpect, std::move(saved.error()));
    }
  }
  return {};
}

}  // namespace

std::string write_strategies_file(const std::vector<strategy::Strategy>& strategies,
                                  const std::vector<SymbolMapping>& mappings,
                                  const std::vector<std::string>& ids) {
  auto list = nlohmann::json::array();
  for (const auto& strategy : strategies) {
    if (!ids.empty() && std::ranges::find(ids, strategy.id) == ids.end()) continue;
    auto object = strategy::strategy_to_json(strategy);
    for (const auto member : kLeftOut) object.erase(std::string(member));
    auto own = nlohmann::json::array();
    for (const auto& mapping : mappings) {
      if (mapping.strategy_id == strategy.id) own.push_back(mapping);
    }
    object["symbolMaps"] = std::move(own);
    list.push_back(std::move(object));
  }
  const nlohmann::json file = {{"format", kStrategiesFormat}, {"strategies", std::move(list)}};
  return json::write_pretty(file);
}

Task<StoreResult<std::string>> export_strategies(Store store, std::vector<std::string> ids) {
  using Result = StoreResult<std::string>;
  auto strategies = co_await load_strategies(store);
  if (!strategies) co_return Result(std::unexpect, std::move(strategies.error()));
  auto mappings = co_await load_symbol_maps(store);
  if (!mappings) co_return Result(std::unexpect, std::move(mappings.error()));
  co_return write_strategies_file(strategies->strategies, *mappings, ids);
}

Task<ImportResult> import_strategies(Store store, vault::CredentialStore& credentials,
                                     std::string text) {
  auto planned = plan_import(text, store.pool().clock().now());
  if (!planned) co_return std::unexpected(std::move(planned.error()));
  // Shared with the jobs below, which may outlive this coroutine when it is cancelled.
  const auto plan = std::make_shared<Plan>(std::move(*planned));

  auto save_keys = [plan, &credentials] { return store_keys(credentials, *plan); };
  auto keys_saved = co_await blocking(std::move(save_keys));
  if (!keys_saved) co_return std::unexpected(std::move(keys_saved.error()));

  auto write = [plan](sql::Connection& connection) {
    return detail::in_transaction(connection, detail::kBeginImmediate,
                                  [&](sql::Connection& c) { return write_rows(c, *plan); });
  };
  auto written = co_await store.pool().run(std::move(write));
  if (!written) {
    auto undo = [plan, &credentials] { remove_keys(credentials, *plan, plan->size()); };
    co_await blocking(std::move(undo));
    co_return std::unexpected(written.error().text());
  }

  std::vector<ImportedStrategy> imported;
  for (auto& done : *plan) {
    imported.push_back({done.strategy.id, done.strategy.webhook_id, std::move(done.webhook_key)});
  }
  co_return imported;
}

}  // namespace zolt::store
