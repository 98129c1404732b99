#pragma once
// The strategies exchange file: strategies and their own symbol mappings as one JSON text, to
// copy out of the program and read back in, here or on another computer. It never carries a
// webhook key, webhook id, broker account or other secret.
#include <expected>
#include <string>
#include <string_view>
#include <vector>
#include <zolt/core/secret.hpp>
#include <zolt/core/task.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/store.hpp>
#include <zolt/store/symbol_map.hpp>
#include <zolt/strategy/strategy.hpp>
#include <zolt/vault/credential_store.hpp>

namespace zolt::store {

inline constexpr std::string_view kStrategiesFormat = "zolt.strategies/v1";
inline constexpr std::string_view kImportNotJson = "That is not valid JSON.";
inline constexpr std::string_view kImportNotExported = "This file was not exported by Dovra.";
inline constexpr std::string_view kImportNoStrategies = "No strategies in the file.";
// The element's place in `strategies`, counted from 1, and the reader's or the check's reason.
inline constexpr std::string_view kImportInvalidStrategy = "Strategy {} is not valid: {}";

// The file text: `format` and `strategies`, every object's members sorted by name, indented by
// two spaces. Each strategy leaves out `webhookId`, `brokerAccountId`, `enabled`, `createdAt`
// and `updatedAt` and carries `symbolMaps`, its own mappings in the given order. An empty `ids`
// keeps every strategy; otherwise only those whose id is listed, still in the given order of
// `strategies`.
std::string write_strategies_file(const std::vector<strategy::Strategy>& strategies,
                                  const std::vector<SymbolMapping>& mappings,
                                  const std::vector<std::string>& ids);

// The file of the stored strategies (see write_strategies_file). Changes nothing.
Task<StoreResult<std::string>> export_strategies(Store store, std::vector<std::string> ids);

// A strategy the import added, and the webhook key made for it (stored in the credential store
// and registered with the log masking), which the caller installs in the webhook receiver.
struct ImportedStrategy {
  std::string id;
  std::string webhook_id;
  Secret webhook_key;
};

// Adds every strategy of the file as a new one (new ids and webhook key, switched off, in paper
// mode, without broker account, created now) with copies of its readable mappings. All or
// nothing: each strategy must read and pass the strategy check before anything is written, and a
// failure of the credential store or the database leaves no row and no key behind. The error is
// the sentence to show. Reloading the engine and the audit event are the caller's.
Task<std::expected<std::vector<ImportedStrategy>, std::string>> import_strategies(
    Store store, vault::CredentialStore& credentials, std::string text);

}  // namespace zolt::store
