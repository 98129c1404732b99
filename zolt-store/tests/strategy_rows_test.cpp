#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>
#include <zolt/store/strategy_rows.hpp>

#include "strategy_rows_fixture.hpp"

namespace zolt::store {
namespace {

using strategy::Strategy;
using testing::sample_strategy;

constexpr std::string_view kMinimalConfig =
    R"({"product":"MIS","lots":1,"entryOrder":{"type":"market"},"allowShort":false})";

class StrategyRowsIntegration : public testing::StoreIntegrationBase {
 protected:
  void upsert(Strategy s) {
    auto done = call(upsert_strategy(*store, std::move(s)));
    ASSERT_TRUE(done.has_value()) << done.error().text();
  }
  // A row as another writer (or a damaged file) may have left it.
  void insert_raw(const std::string& id, const std::string& name, std::string_view config,
                  std::int64_t enabled = 0, std::int64_t created_at = 0) {
    exec(
        "INSERT INTO strategy (id, name, enabled, mode, webhook_id, config, created_at, "
        "updated_at) VALUES ('" +
        id + "', '" + name + "', " + std::to_string(enabled) + ", 'paper', 'wh_" + id + "', '" +
        std::string(config) + "', " + std::to_string(created_at) + ", 0)");
  }
  std::vector<std::string> loaded_names() {
    auto set = call(load_strategies(*store));
    EXPECT_TRUE(set.has_value());
    std::vector<std::string> names;
    if (set) {
      for (const auto& s : set->strategies) names.push_back(s.name);
    }
    return names;
  }
};

TEST_F(StrategyRowsIntegration, AnEmptyTableHasNoStrategies) {
  auto set = call(load_strategies(*store));
  ASSERT_TRUE(set.has_value());
  EXPECT_TRUE(set->strategies.empty());
  EXPECT_TRUE(set->skipped.empty());
  EXPECT_EQ(call(get_strategy(*store, "st_none")).value(), std::nullopt);
}

TEST_F(StrategyRowsIntegration, AStrategyReadsBackAsStored) {
  const Strategy stored = sample_strategy("st_1", "Nifty momentum");
  upsert(stored);
  EXPECT_EQ(call(get_strategy(*store, "st_1")).value(), stored);
  EXPECT_EQ(call(find_strategy_by_webhook_id(*store, "wh_st_1")).value(), stored);
  EXPECT_EQ(call(get_strategy(*store, "ST_1")).value(), std::nullopt);
  EXPECT_EQ(count("SELECT COUNT(*) FROM strategy WHERE enabled = 1 AND mode = 'live' AND "
                  "broker_account_id IS NULL AND created_at = " +
                  std::to_string(utc_ms(testing::kTestNow))),
            1);
}

TEST_F(StrategyRowsIntegration, UpsertKeepsTheFirstCreationTime) {
  upsert(sample_strategy("st_1", "First"));
  Strategy changed = sample_strategy("st_1", "Renamed");
  changed.enabled = false;
  changed.mode = TradingMode::Paper;
  changed.webhook_id = "wh_new";
  changed.config.lots = 7;
  changed.created_at = testing::kTestNow + Milliseconds(99'000);
  changed.updated_at = testing::kTestNow + Milliseconds(100'000);
  upsert(changed);

  Strategy expected = changed;
  expected.created_at = testing::kTestNow;
  EXPECT_EQ(call(get_strategy(*store, "st_1")).value(), expected);
}

TEST_F(StrategyRowsIntegration, ConstraintFailuresChangeNothing) {
  upsert(sample_strategy("st_1", "One"));
  upsert(sample_strategy("st_2", "Two"));
  Strategy clash = sample_strategy("st_2", "Two again");
  clash.webhook_id = "wh_st_1";
  Strategy no_account = sample_strategy("st_3", "Three");
  no_account.broker_account_id = "acct_missing";
  for (auto& bad : {clash, no_account}) {
    auto done = call(upsert_strategy(*store, bad));
    ASSERT_FALSE(done.has_value()) << bad.id;
    EXPECT_EQ(done.error().kind(), StoreErrorKind::Db);
  }
  EXPECT_EQ(loaded_names(), (std::vector<std::string>{"One", "Two"}));
}

TEST_F(StrategyRowsIntegration, NamesSortWithAsciiLettersFolded) {
  for (const auto* name : {"gamma", "beta", "Beta2", "alpha 2", "Alpha"}) {
    upsert(sample_strategy(std::string("st_") + name, name));
  }
  EXPECT_EQ(loaded_names(),
            (std::vector<std::string>{"Alpha", "alpha 2", "beta", "Beta2", "gamma"}));
}

TEST_F(StrategyRowsIntegration, StoredRowsReadByTheDocumentRules) {
  struct Case {
    std::string config;
    std::int64_t enabled;
    std::int64_t created_at;
    std::string error;  // empty: the row reads
  };
  const Case kCases[] = {
      {R"({"product":"MIS","lots":1,"entryOrder":{"type":"market"},"allowShort":false,"x":[1]})", 0,
       0, ""},
      {std::string(kMinimalConfig) + " \n", 2, std::numeric_limits<std::int64_t>::max(), ""},
      {std::string(kMinimalConfig) + " x", 0, 0,
       "invalid JSON: trailing characters at line 1 column 78"},
      {R"({"product":"MIS","entryOrder":{"type":"market"},"allowShort":false})", 0, 0,
       "invalid JSON: missing field `lots` at line 1 column 67"},
  };
  int n = 0;
  for (const auto& c : kCases) {
    const std::string id = "st_" + std::to_string(++n);
    insert_raw(id, id, c.config, c.enabled, c.created_at);
    auto read = call(get_strategy(*store, id));
    if (!c.error.empty()) {
      ASSERT_FALSE(read.has_value()) << id;
      EXPECT_EQ(read.error().text(), c.error);
      continue;
    }
    ASSERT_TRUE(read.has_value() && read->has_value()) << id;
    EXPECT_EQ((*read)->enabled, c.enabled != 0);
    EXPECT_EQ((*read)->created_at, UtcTime{});
    EXPECT_EQ((*read)->config.lots, 1U);
  }
}

TEST_F(StrategyRowsIntegration, ADamagedRowIsSkippedAndReported) {
  upsert(sample_strategy("st_a", "Alpha"));
  insert_raw("st_bad", "Broken", R"({"product":"MIS"})");
  upsert(sample_strategy("st_c", "Gamma"));

  auto set = call(load_strategies(*store));
  ASSERT_TRUE(set.has_value()) << set.error().text();
  ASSERT_EQ(set->strategies.size(), 2U);
  EXPECT_EQ(set->strategies[0].id, "st_a");
  EXPECT_EQ(set->strategies[1].id, "st_c");
  ASSERT_EQ(set->skipped.size(), 1U);
  EXPECT_EQ(set->skipped[0].id, "st_bad");
  EXPECT_EQ(set->skipped[0].error.text(), "invalid JSON: missing field `lots` at line 1 column 17");
}

}  // namespace
}  // namespace zolt::store
