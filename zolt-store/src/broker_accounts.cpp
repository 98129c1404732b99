#include <zolt/core/json_reader.hpp>
#include <zolt/store/broker_accounts.hpp>

#include "row_decoding.hpp"

namespace zolt::store {
namespace {

constexpr std::string_view kLoad = "SELECT * FROM broker_account ORDER BY created_at";
constexpr std::string_view kGet = "SELECT * FROM broker_account WHERE id = ?";

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

StoreResult<BrokerKind> parse_stored_broker(std::string_view text) {
  if (auto kind = broker_kind_parse(ascii_lower(text))) return *kind;
  return StoreResult<BrokerKind>(std::unexpect,
                                 bad_value(text, "unknown broker " + json::quote(text)));
}

StoreResult<nlohmann::json> parse_config(std::string_view text) {
  auto config = json::decode<nlohmann::json>(text);
  if (!config)
    return StoreResult<nlohmann::json>(std::unexpect, StoreError(std::move(config.error())));
  return std::move(*config);
}

}  // namespace

BrokerAccount broker_account_new(std::string id, BrokerKind broker, std::string label,
                                 UtcTime now) {
  BrokerAccount account;
  account.id = std::move(id);
  account.broker = broker;
  account.label = std::move(label);
  account.created_at = now;
  account.updated_at = now;
  return account;
}

StoreResult<BrokerAccount> broker_account_from_row(const sql::Row& row) {
  rows::RowReader read(row);
  BrokerAccount account;
  account.id = read.text("id");
  account.broker = read.take(parse_stored_broker(read.text("broker")));
  account.label = read.text("label");
  account.client_id = read.optional_text("client_id");
  account.session_expires_at = read.optional_time("session_expires_at");
  account.registered_ip = read.optional_text("registered_ip");
  account.config = read.take(parse_config(read.text("config")));
  account.created_at = read.time("created_at");
  account.updated_at = read.time("updated_at");
  return read.finish(std::move(account));
}

Task<StoreResult<std::vector<BrokerAccount>>> load_broker_accounts(Store store) {
  auto query = [](sql::Connection& connection) {
    return rows::decode_all(connection, kLoad, broker_account_from_row);
  };
  co_return co_await store.pool().run(std::move(query));
}

Task<StoreResult<std::optional<BrokerAccount>>> get_broker_account(Store store, std::string id) {
  auto query = [id = std::move(id)](sql::Connection& connection) {
    return rows::decode_first(connection, kGet, broker_account_from_row, id);
  };
  co_return co_await store.pool().run(std::move(query));
}

}  // namespace zolt::store
