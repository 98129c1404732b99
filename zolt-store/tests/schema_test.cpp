#include <gtest/gtest.h>

#include <string>
#include <zolt/store/migrations.hpp>
#include <zolt/store/sql/migrate.hpp>
#include <zolt/testkit/temp_dir.hpp>

#include "store_test_support.hpp"

namespace zolt::store {
namespace {

using testing::query_int;

class SchemaIntegration : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sql::run_migrations(*db, MIGRATIONS).has_value()); }

  testkit::TempDir folder;
  std::unique_ptr<sql::Connection> db = testing::connect(folder / "zolt.db", testing::kKeyText);
};

TEST_F(SchemaIntegration, ConstraintsTriggersAndKeysHoldTheRowsTogether) {
  struct Step {
    const char* sql;
    const char* refusal;  // empty: the statement succeeds
  };
  const Step steps[] = {
      {"INSERT INTO audit_event (ts, actor, kind, details, prev_hash, hash) "
       "VALUES (1, 'user', 'app.started', '{}', 'p', 'h')",
       ""},
      {"UPDATE audit_event SET kind = 'x'", "audit_event is append-only"},
      {"DELETE FROM audit_event", "audit_event is append-only"},
      {"INSERT INTO audit_event (ts, actor, kind, details, prev_hash, hash) "
       "VALUES (2, 'robot', 'k', '{}', 'h', 'h2')",
       "CHECK constraint failed"},
      // STRICT tables refuse a value of the wrong storage class; exit_intent is not STRICT.
      {"INSERT INTO app_setting (key, value, updated_at) VALUES ('k', '1', 'soon')",
       "cannot store TEXT value in INTEGER column app_setting.updated_at"},
      {"INSERT INTO exit_intent (intent_id) VALUES (42)", ""},
      {"INSERT INTO broker_account (id, broker, label, created_at, updated_at) "
       "VALUES ('acc', 'newbroker', 'Main', 1, 1)",
       ""},
      {"INSERT INTO strategy (id, name, broker_account_id, webhook_id, config, created_at, "
       "updated_at) VALUES ('s1', 'One', 'acc', 'w1', '{}', 1, 1)",
       ""},
      {"INSERT INTO strategy (id, name, broker_account_id, webhook_id, config, created_at, "
       "updated_at) VALUES ('s2', 'Two', 'nobody', 'w2', '{}', 1, 1)",
       "FOREIGN KEY constraint failed"},
      {"INSERT INTO symbol_map (strategy_id, source_symbol, exchange, tradingsymbol) "
       "VALUES ('s1', 'NIFTY', 'NFO', 'NIFTY25AUGFUT')",
       ""},
      {"INSERT INTO symbol_map (strategy_id, source_symbol, exchange, tradingsymbol) "
       "VALUES ('s1', 'NIFTY', 'NFO', 'OTHER')",
       "UNIQUE constraint failed"},
      // NULLs differ from each other: two global rows for one symbol may exist.
      {"INSERT INTO symbol_map (source_symbol, exchange, tradingsymbol) "
       "VALUES ('BANKNIFTY', 'NFO', 'A'), ('BANKNIFTY', 'NFO', 'B')",
       ""},
      {"INSERT INTO alert (id, received_at, payload, status) VALUES (1, 1, '{}', 'accepted')", ""},
      {"INSERT INTO order_intent (id, alert_id, mode, exchange, tradingsymbol, side, quantity, "
       "order_type, product, purpose, status, created_at, updated_at) "
       "VALUES ('i1', 1, 'paper', 'NSE', 'SBIN', 'BUY', 1, 'MARKET', 'MIS', 'entry', 'created', "
       "1, 1)",
       ""},
      {"INSERT INTO order_intent (id, mode, exchange, tradingsymbol, side, quantity, order_type, "
       "product, purpose, status, created_at, updated_at) "
       "VALUES ('i2', 'paper', 'NSE', 'SBIN', 'BUY', 0, 'MARKET', 'MIS', 'entry', 'created', 1, 1)",
       "CHECK constraint failed"},
      {"INSERT INTO order_intent (id, mode, exchange, tradingsymbol, side, quantity, order_type, "
       "product, purpose, status, created_at, updated_at) "
       "VALUES ('i3', 'paper', 'NSE', 'SBIN', 'BUY', 1, 'MARKET', 'MIS', 'hedge', 'created', 1, 1)",
       "CHECK constraint failed"},
      {"INSERT INTO order_attempt (intent_id, attempt_no, sent_at, outcome, latency_ms) "
       "VALUES ('i1', 1, 1, 'placed', 5)",
       ""},
      {"DELETE FROM alert WHERE id = 1", "FOREIGN KEY constraint failed"},
      {"DELETE FROM order_intent WHERE id = 'i1'", "FOREIGN KEY constraint failed"},
      {"DELETE FROM broker_account WHERE id = 'acc'", ""},
      {"DELETE FROM strategy WHERE id = 's1'", ""},
  };
  for (const auto& step : steps) {
    const auto done = db->execute_batch(step.sql);
    if (std::string(step.refusal).empty()) {
      EXPECT_TRUE(done.has_value()) << step.sql << ": " << done.error().text();
    } else {
      ASSERT_FALSE(done.has_value()) << step.sql;
      EXPECT_NE(done.error().message.find(step.refusal), std::string::npos)
          << step.sql << ": " << done.error().text();
    }
  }
  EXPECT_EQ(query_int(*db, "SELECT COUNT(*) FROM audit_event"), 1);
  EXPECT_EQ(query_int(*db, "SELECT typeof(intent_id) = 'text' FROM exit_intent"), 1);
  EXPECT_EQ(query_int(*db, "SELECT COUNT(*) FROM symbol_map"), 2) << "s1's rows went with it";
}

TEST_F(SchemaIntegration, ColumnsAddedLaterComeLastAndTheIndexesExist) {
  const auto columns = [&](std::string_view table) {
    auto names = db->fetch_all(
        "SELECT name FROM pragma_table_info(?) ORDER BY cid",
        [](const sql::Row& row) { return row.get<std::string>(0); }, table);
    EXPECT_TRUE(names.has_value());
    std::string joined;
    for (const auto& name : *names) joined += (joined.empty() ? "" : ",") + name;
    return joined;
  };
  EXPECT_EQ(columns("position"),
            "mode,strategy_id,exchange,tradingsymbol,product,net_quantity,average_price,"
            "realised_pnl,stop_price,target_price,opened_at,updated_at,best_price,broker_stop_id,"
            "entry_price,exit_price,exit_quantity,closed_at,leg");
  EXPECT_EQ(columns("risk_day"),
            "trading_date,scope,mode,trades,killed_at,kill_reason,stops,kill_by_user");
  EXPECT_EQ(columns("broker_account"),
            "id,broker,label,client_id,session_expires_at,registered_ip,config,created_at,"
            "updated_at");
  EXPECT_EQ(columns("order_intent").substr(columns("order_intent").rfind(',') + 1), "account_id");
  EXPECT_EQ(columns("instrument").substr(columns("instrument").rfind(',') + 1), "native");
  EXPECT_EQ(query_int(*db,
                      "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                      "('order_intent_gtc', 'instrument_native', 'api_call_at', "
                      "'audit_event_ts', 'audit_event_kind', 'fill_at')"),
            6);
}

}  // namespace
}  // namespace zolt::store
