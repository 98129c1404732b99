#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <zolt/store/broker_accounts.hpp>

#include "rows_fixture.hpp"

namespace zolt::store {
namespace {

const testing::LiteralRow kAccount = {{"id", "'acc-1'"},
                                      {"broker", "'DHAN'"},
                                      {"label", "'Main'"},
                                      {"client_id", "NULL"},
                                      {"session_expires_at", "9223372036854775807"},
                                      {"registered_ip", "'203.0.113.7'"},
                                      {"config", "' {\"feed\": true} '"},
                                      {"created_at", "10"},
                                      {"updated_at", "20"}};

class BrokerAccountRows : public testing::RowDecoding {};

TEST_F(BrokerAccountRows, DecodesBrokersInAnyCaseAndAnyJsonConfig) {
  const auto account = decode(kAccount, broker_account_from_row);
  ASSERT_TRUE(account.has_value()) << account.error().text();
  EXPECT_EQ(account->broker, BrokerKind::Dhan);
  EXPECT_EQ(account->session_expires_at, UtcTime{}) << "out of range, still present";
  EXPECT_EQ(account->config, nlohmann::json({{"feed", true}}));
  EXPECT_EQ(account->created_at, UtcTime(Milliseconds(10)));

  struct Case {
    const char* column;
    const char* literal;
    const char* error;  // empty: decodes
  };
  const Case cases[] = {
      {"broker", "'Dhan'", ""},
      {"config", "'[]'", ""},
      {"config", "'5'", ""},
      {"broker", "'zerodha'",
       "stored data is invalid: bad value \"zerodha\": unknown broker "
       "\"zerodha\""},
      {"config", "'{} x'", "invalid JSON: trailing characters at line 1 column 4"},
  };
  for (const auto& c : cases) {
    const auto decoded = decode(kAccount.with(c.column, c.literal), broker_account_from_row);
    EXPECT_EQ(decoded ? std::string() : decoded.error().text(), c.error) << c.literal;
  }
}

TEST(BrokerAccountNew, IsEmptyAndStampedOnce) {
  const auto account = broker_account_new("acc-2", BrokerKind::Kite, "Zerodha", testing::kTestNow);
  EXPECT_EQ(account.created_at, testing::kTestNow);
  EXPECT_EQ(account.updated_at, account.created_at);
  EXPECT_EQ(account.config, nlohmann::json::object());
  EXPECT_EQ(account.client_id, std::nullopt);
}

class BrokerAccountsIntegration : public testing::StoreIntegrationBase {};

TEST_F(BrokerAccountsIntegration, LoadsAccountsInCreationOrder) {
  exec(
      "INSERT INTO broker_account (id, broker, label, created_at, updated_at) VALUES "
      "('b', 'kite', 'Alpha', 2, 2), ('a', 'upstox', 'Zed', 1, 1), ('c', 'fyers', 'Mid', 3, 3)");
  const auto accounts = call(load_broker_accounts(*store));
  ASSERT_TRUE(accounts.has_value()) << accounts.error().text();
  std::vector<std::string> ids;
  for (const auto& a : *accounts) ids.push_back(a.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(call(get_broker_account(*store, "c"))->value().broker, BrokerKind::Fyers);
  EXPECT_EQ(call(get_broker_account(*store, "C")), std::nullopt) << "ids match exactly";

  exec("UPDATE broker_account SET broker = 'zerodha' WHERE id = 'c'");
  EXPECT_FALSE(call(load_broker_accounts(*store)).has_value()) << "no partial list";
}

}  // namespace
}  // namespace zolt::store
