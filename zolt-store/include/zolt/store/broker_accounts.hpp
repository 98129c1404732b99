#pragma once
// The broker accounts the user added. Their secrets live in the credential store under the
// account's id, never in the table.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <zolt/core/task.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/sql/statement.hpp>
#include <zolt/store/store.hpp>

namespace zolt::store {

struct BrokerAccount {
  std::string id;
  BrokerKind broker = BrokerKind::Kite;
  std::string label;
  std::optional<std::string> client_id;  // the broker's user id, after the first sign-in
  std::optional<UtcTime> session_expires_at;
  std::optional<std::string> registered_ip;
  nlohmann::json config = nlohmann::json::object();  // the account's non-secret settings
  UtcTime created_at;
  UtcTime updated_at;

  friend bool operator==(const BrokerAccount&, const BrokerAccount&) = default;
};

// A new account before it is inserted: no client id, session or IP, an empty config, both times
// `now`.
BrokerAccount broker_account_new(std::string id, BrokerKind broker, std::string label, UtcTime now);

// A whole `broker_account` row. The broker id matches in any ASCII letter case; another text is
// Corrupt: bad value "zerodha": unknown broker "zerodha". A config that is not one JSON value is
// the Json error.
StoreResult<BrokerAccount> broker_account_from_row(const sql::Row& row);

// Every account, oldest first.
Task<StoreResult<std::vector<BrokerAccount>>> load_broker_accounts(Store store);

// The account with exactly that id, or nothing.
Task<StoreResult<std::optional<BrokerAccount>>> get_broker_account(Store store, std::string id);

}  // namespace zolt::store
