#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>
#include <zolt/store/settings.hpp>

#include "strategy_rows_fixture.hpp"

namespace zolt::store {
namespace {

using strategy::TimeOfDay;

class SettingsIntegration : public testing::StoreIntegrationBase {
 protected:
  std::optional<std::string> stored_text(std::string key) {
    auto text = call(get_setting_text(*store, std::move(key)));
    EXPECT_TRUE(text.has_value()) << text.error().text();
    return text ? *text : std::nullopt;
  }
  // A value text as another writer may have left it.
  void store_raw(std::string key, std::string text) {
    auto write = [key, text](sql::Connection& connection) {
      return connection.execute(
          "INSERT OR REPLACE INTO app_setting (key, value, updated_at) VALUES (?, ?, 0)", key,
          text);
    };
    ASSERT_TRUE(call(store->pool().run(write)).has_value()) << text;
  }
};

TEST_F(SettingsIntegration, TypedWritesStoreCompactJsonThatReadsBack) {
  const std::string tricky = "say \"hi\"\\\nbye";
  struct Case {
    std::string key;
    std::function<Task<StoreResult<void>>(Store)> put;
    std::string stored;
  };
  const std::vector<Case> kCases = {
      {"a.bool", [](Store s) { return put_setting_bool(s, "a.bool", true); }, "true"},
      {"a.text", [&](Store s) { return put_setting_string(s, "a.text", tricky); },
       "\"say \\\"hi\\\"\\\\\\nbye\""},
      {"a.none", [](Store s) { return put_setting_opt_string(s, "a.none", std::nullopt); }, "null"},
      {"a.some", [](Store s) { return put_setting_opt_string(s, "a.some", "1.2.3.4"); },
       "\"1.2.3.4\""},
      {"a.min",
       [](Store s) {
         return put_setting_number(s, "a.min", std::numeric_limits<std::int64_t>::min());
       },
       "-9223372036854775808"},
      {"a.u32", [](Store s) { return put_setting_u32(s, "a.u32", 4294967295U); }, "4294967295"},
      {"a.u64", [](Store s) { return put_setting_u64(s, "a.u64", 18446744073709551615ULL); },
       "18446744073709551615"},
      {"a.list",
       [](Store s) {
         return put_setting_string_list(s, "a.list", {"b", "a"});
       },
       "[\"b\",\"a\"]"},
      {"a.empty", [](Store s) { return put_setting_string_list(s, "a.empty", {}); }, "[]"},
      {"a.json",
       [](Store s) {
         return put_setting_json(s, "a.json",
                                 nlohmann::json::parse(R"({"z":1,"a":{"y":2,"b":[]}})"));
       },
       R"({"a":{"b":[],"y":2},"z":1})"},
  };
  for (const auto& c : kCases) {
    auto put = call(c.put(*store));
    ASSERT_TRUE(put.has_value()) << c.key << ": " << put.error().text();
    EXPECT_EQ(stored_text(c.key), c.stored) << c.key;
  }

  EXPECT_EQ(call(get_setting_bool(*store, "a.bool")).value(), true);
  EXPECT_EQ(call(get_setting_string(*store, "a.text")).value(), tricky);
  EXPECT_EQ(call(get_setting_opt_string(*store, "a.none")).value(),
            std::make_optional(std::optional<std::string>()));
  EXPECT_EQ(call(get_setting_opt_string(*store, "a.some")).value(),
            std::make_optional(std::optional<std::string>("1.2.3.4")));
  EXPECT_EQ(call(get_setting_number(*store, "a.min")).value(),
            std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(call(get_setting_string_list(*store, "a.list")).value(),
            (std::vector<std::string>{"b", "a"}));
}

TEST_F(SettingsIntegration, AbsentKeysReadAsNothingAndDeleteQuietly) {
  EXPECT_EQ(call(get_setting_bool(*store, "x")).value(), std::nullopt);
  EXPECT_EQ(call(get_setting_string_list(*store, "x")).value(), std::nullopt);
  EXPECT_EQ(call(get_setting_risk_settings(*store, "x")).value(), std::nullopt);
  EXPECT_TRUE(call(delete_setting(*store, "x")).has_value());

  ASSERT_TRUE(call(put_setting_bool(*store, "k", true)).has_value());
  ASSERT_TRUE(call(delete_setting(*store, "k")).has_value());
  EXPECT_EQ(call(get_setting_bool(*store, "k")).value(), std::nullopt);
}

TEST_F(SettingsIntegration, ASecondWriteReplacesValueAndTime) {
  ASSERT_TRUE(call(put_setting_u32(*store, "hook.port", 8080)).has_value());
  runtime.clock().advance(Milliseconds(1500));
  ASSERT_TRUE(call(put_setting_u32(*store, "hook.port", 9090)).has_value());
  EXPECT_EQ(count("SELECT COUNT(*) FROM app_setting WHERE key = 'hook.port'"), 1);
  EXPECT_EQ(count("SELECT updated_at FROM app_setting WHERE key = 'hook.port'"),
            utc_ms(testing::kTestNow) + 1500);
  EXPECT_EQ(call(get_setting_u16(*store, "hook.port")).value(), 9090);
}

TEST_F(SettingsIntegration, StrictReadingOfStoredTexts) {
  enum class As { Bool, Text, OptText, U16, I64 };
  struct Case {
    std::string stored;
    As as;
    bool reads;
  };
  const Case kCases[] = {
      {" \t\r\ntrue\n ", As::Bool, true},
      {"true x", As::Bool, false},
      {"1", As::Bool, false},
      {"null", As::Text, false},
      {"null", As::OptText, true},
      {"65535", As::U16, true},
      {"65536", As::U16, false},
      {"-1", As::U16, false},
      {"80.0", As::U16, false},
      {"-9223372036854775808", As::I64, true},
      {"9223372036854775808", As::I64, false},
      {"1e3", As::I64, false},
  };
  for (const auto& c : kCases) {
    store_raw("k", c.stored);
    std::optional<StoreError> error;
    const auto note = [&](const auto& result) {
      if (!result) error = result.error();
    };
    switch (c.as) {
      case As::Bool:
        note(call(get_setting_bool(*store, "k")));
        break;
      case As::Text:
        note(call(get_setting_string(*store, "k")));
        break;
      case As::OptText:
        note(call(get_setting_opt_string(*store, "k")));
        break;
      case As::U16:
        note(call(get_setting_u16(*store, "k")));
        break;
      case As::I64:
        note(call(get_setting_number(*store, "k")));
        break;
    }
    EXPECT_EQ(!error, c.reads) << c.stored;
    if (error) {
      EXPECT_EQ(error->kind(), StoreErrorKind::Json) << c.stored;
    }
  }
}

TEST_F(SettingsIntegration, RiskSettingsFillMissingMembers) {
  store_raw(std::string(kRiskConfigKey), "{}");
  const auto empty = call(get_setting_risk_settings(*store, std::string(kRiskConfigKey)));
  ASSERT_TRUE(empty.has_value() && empty->has_value());
  RiskSettings expected;
  expected.square_off_time.reset();
  EXPECT_EQ(**empty, expected);
  EXPECT_EQ((*empty)->expiry_exit_time, TimeOfDay::from_hms(15, 30, 0));

  struct Case {
    std::string stored;
    bool reads;
  };
  const Case kCases[] = {
      {R"({"expiryExitTime":null,"unknown":[1,2]})", true},
      {R"({"paperWhenClosed":true,"paperWhenClosed":false})", false},
      {R"({"maxOrdersPerDayLive":4294967296})", false},
  };
  for (const auto& c : kCases) {
    store_raw("risk.config", c.stored);
    auto read = call(get_setting_risk_settings(*store, "risk.config"));
    EXPECT_EQ(read.has_value(), c.reads) << c.stored;
    if (read) {
      EXPECT_EQ((*read)->expiry_exit_time, std::nullopt);
    }
  }

  RiskSettings full;
  full.max_daily_loss_live = *Decimal::parse("5000.00");
  full.max_orders_per_day_live = 40;
  full.fo_session_end = TimeOfDay::from_hms(15, 29, 30);
  full.paper_when_closed = true;
  ASSERT_TRUE(call(put_setting(*store, "risk.config", nlohmann::ordered_json(full))).has_value());
  EXPECT_EQ(
      stored_text("risk.config"),
      R"({"squareOffTime":"15:15:00","maxDailyLossLive":"5000.00","maxDailyLossPaper":null,)"
      R"("dailyProfitTargetLive":null,"dailyProfitTargetPaper":null,"maxOrderValueLive":null,)"
      R"("maxOrdersPerDayLive":40,"maxWorkingOrdersLive":null,"expiryExitTime":"15:30:00",)"
      R"("foSessionEnd":"15:29:30","paperWhenClosed":true})");
  EXPECT_EQ(call(get_setting_risk_settings(*store, "risk.config")).value(), full);
}

}  // namespace
}  // namespace zolt::store
