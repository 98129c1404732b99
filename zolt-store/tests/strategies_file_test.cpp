#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>
#include <zolt/store/strategies_file.hpp>
#include <zolt/store/strategy_rows.hpp>
#include <zolt/store/symbol_map.hpp>
#include <zolt/strategy/validation.hpp>
#include <zolt/vault/credential_store.hpp>

#include "strategy_rows_fixture.hpp"

namespace zolt::store {
namespace {

using strategy::Strategy;
using testing::sample_strategy;

// Keeps entries in memory and can refuse one write, as a locked keyring would.
class RecordingCredentials final : public vault::CredentialStore {
 public:
  vault::VaultResult<Secret> read(const std::string& entry) override {
    std::lock_guard lock(mutex_);
    const auto found = entries.find(entry);
    if (found == entries.end()) {
      return std::unexpected(vault::VaultError{vault::VaultErrorKind::NotFound, entry});
    }
    return Secret(std::string(found->second));
  }
  vault::VaultResult<void> write(const std::string& entry, std::string_view value) override {
    std::lock_guard lock(mutex_);
    if (writes++ == refuse_write) {
      return std::unexpected(vault::VaultError{vault::VaultErrorKind::Unavailable, "locked"});
    }
    entries.insert_or_assign(entry, std::string(value));
    return {};
  }
  vault::VaultResult<void> remove(const std::string& entry) override {
    std::lock_guard lock(mutex_);
    entries.erase(entry);
    return {};
  }

  std::map<std::string, std::string> entries;
  int writes = 0;
  int refuse_write = -1;

 private:
  std::mutex mutex_;
};

// A strategy object as a file holds it; `more` adds members.
std::string file_strategy(std::string_view name, std::string_view more = "") {
  return R"({"name":")" + std::string(name) +
         R"(","mode":"live","product":"MIS","lots":1,"entryOrder":{"type":"market"},)"
         R"("allowShort":false)" +
         std::string(more) + "}";
}

std::string file_of(const std::vector<std::string>& strategies) {
  std::string list;
  for (const auto& s : strategies) list += (list.empty() ? "" : ",") + s;
  return R"({"format":"zolt.strategies/v1","strategies":[)" + list + "]}";
}

class StrategiesFileIntegration : public testing::StoreIntegrationBase {
 protected:
  void SetUp() override {
    StoreIntegrationBase::SetUp();
    alpha = sample_strategy("st_a", "Alpha");
    beta = sample_strategy("st_b", "beta");
    for (const auto& s : {beta, alpha}) {
      ASSERT_TRUE(call(upsert_strategy(*store, s)).has_value());
    }
    for (auto m :
         {SymbolMapping{{}, "st_a", "NIFTY1!", SymbolRule::NearestFuture, Exchange::NFO, "NIFTY"},
          SymbolMapping{{}, "st_a", "INFY", SymbolRule::Fixed, Exchange::NSE, "INFY"},
          SymbolMapping{{}, std::nullopt, "GLOBAL", SymbolRule::Fixed, Exchange::BSE, "SENSEX"}}) {
      ASSERT_TRUE(call(store_symbol_mapping(*store, m)).has_value());
    }
  }

  std::string export_text(std::vector<std::string> ids = {}) {
    auto text = call(export_strategies(*store, std::move(ids)));
    EXPECT_TRUE(text.has_value()) << text.error().text();
    return text.value_or("");
  }
  std::expected<std::vector<ImportedStrategy>, std::string> import(std::string text) {
    return call(import_strategies(*store, credentials, std::move(text)));
  }
  std::vector<Strategy> strategies() {
    auto set = call(load_strategies(*store));
    EXPECT_TRUE(set.has_value());
    return set ? set->strategies : std::vector<Strategy>{};
  }
  std::vector<SymbolMapping> mappings_of(const std::string& id) {
    std::vector<SymbolMapping> own;
    auto all = call(load_symbol_maps(*store));
    EXPECT_TRUE(all.has_value());
    for (auto& m : all.value()) {
      if (m.strategy_id == id) own.push_back(std::move(m));
    }
    return own;
  }
  void expect_untouched() {
    EXPECT_EQ(count("SELECT COUNT(*) FROM strategy"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM symbol_map"), 3);
    EXPECT_TRUE(credentials.entries.empty());
  }

  Strategy alpha;
  Strategy beta;
  RecordingCredentials credentials;
};

TEST_F(StrategiesFileIntegration, ExportWritesSortedIndentedTextWithoutSecrets) {
  const std::string text = export_text();
  EXPECT_TRUE(
      text.starts_with("{\n  \"format\": \"zolt.strategies/v1\",\n  \"strategies\": [\n"
                       "    {\n      \"advanced\": {\n"))
      << text;
  EXPECT_TRUE(text.ends_with("\n  ]\n}")) << text;

  const auto file = nlohmann::json::parse(text);
  ASSERT_EQ(file["strategies"].size(), 2U);
  const auto& first = file["strategies"][0];
  std::vector<std::string> members;
  for (const auto& [name, value] : first.items()) members.push_back(name);
  EXPECT_EQ(members, (std::vector<std::string>{
                         "advanced", "allowShort", "entryOrder", "entryWindow", "exitTime", "id",
                         "lots", "maxDailyLoss", "maxOpenPositions", "maxTradesPerDay", "mode",
                         "name", "product", "stopLoss", "symbolMaps", "target"}));
  EXPECT_EQ(first["name"], "Alpha");
  EXPECT_EQ(first["symbolMaps"],
            nlohmann::json::parse(
                R"([{"exchange":"NSE","id":2,"rule":"fixed","sourceSymbol":"INFY",)"
                R"("strategyId":"st_a","tradingsymbol":"INFY"},)"
                R"({"exchange":"NFO","id":1,"rule":"nearest_future","sourceSymbol":"NIFTY1!",)"
                R"("strategyId":"st_a","tradingsymbol":"NIFTY"}])"));
  EXPECT_EQ(file["strategies"][1]["symbolMaps"], nlohmann::json::array());
}

TEST_F(StrategiesFileIntegration, ExportKeepsTheListedStrategies) {
  struct Case {
    std::vector<std::string> ids;
    std::vector<std::string> names;
  };
  const Case kCases[] = {
      {{}, {"Alpha", "beta"}},
      {{"st_b"}, {"beta"}},
      {{"st_b", "st_a"}, {"Alpha", "beta"}},
      {{"nope"}, {}},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> names;
    const auto file = nlohmann::json::parse(export_text(c.ids));
    for (const auto& s : file["strategies"]) {
      names.push_back(s["name"]);
    }
    EXPECT_EQ(names, c.names);
  }
}

TEST_F(StrategiesFileIntegration, ImportAddsSwitchedOffCopiesWithTheirMappings) {
  runtime.clock().advance(Milliseconds(60'000));
  const std::string text = export_text();
  auto imported = import(text);
  ASSERT_TRUE(imported.has_value()) << imported.error();
  ASSERT_EQ(imported->size(), 2U);

  const auto all = strategies();
  ASSERT_EQ(all.size(), 4U);
  EXPECT_EQ(call(get_strategy(*store, "st_a")).value(), alpha);
  for (std::size_t i = 0; i < imported->size(); ++i) {
    const auto& done = (*imported)[i];
    const Strategy& original = i == 0 ? alpha : beta;
    const auto copy = call(get_strategy(*store, done.id)).value();
    ASSERT_TRUE(copy.has_value());
    EXPECT_TRUE(done.id.starts_with("st_") && done.id.size() == 15) << done.id;
    EXPECT_TRUE(done.webhook_id.starts_with("wh") && done.webhook_id.size() == 26);
    EXPECT_EQ(copy->webhook_id, done.webhook_id);
    EXPECT_EQ(copy->name, original.name);
    EXPECT_EQ(copy->config, original.config);
    EXPECT_FALSE(copy->enabled);
    EXPECT_EQ(copy->mode, TradingMode::Paper);
    EXPECT_EQ(copy->broker_account_id, std::nullopt);
    EXPECT_EQ(copy->created_at, testing::kTestNow + Milliseconds(60'000));
    EXPECT_EQ(copy->updated_at, copy->created_at);
    EXPECT_EQ(done.webhook_key.size(), 64U);
    EXPECT_EQ(credentials.entries.at("webhook-key:" + done.id), done.webhook_key.expose());
  }
  const auto copied = mappings_of((*imported)[0].id);
  ASSERT_EQ(copied.size(), 2U);
  EXPECT_EQ(copied[0].source_symbol, "INFY");
  EXPECT_EQ(copied[1].rule, SymbolRule::NearestFuture);
  EXPECT_EQ(mappings_of("st_a").size(), 2U);

  // The file carries nothing that ties it to the strategies it came from.
  EXPECT_EQ(text.find("wh_st_a"), std::string::npos);
  ASSERT_TRUE(import(text).has_value());
  EXPECT_EQ(strategies().size(), 6U);
}

TEST_F(StrategiesFileIntegration, ImportReadsOnlyTheMappingsItCan) {
  const std::string maps =
      R"(,"symbolMaps":[)"
      R"({"sourceSymbol":"a","rule":"fixed","exchange":"nse","tradingsymbol":"A"},)"
      R"({"sourceSymbol":"b","rule":"spot","exchange":"NSE","tradingsymbol":"B"},)"
      R"({"sourceSymbol":" infy","rule":"fixed","exchange":"NSE","tradingsymbol":"OLD"},)"
      R"({"sourceSymbol":"INFY ","strategyId":null,"id":77,"rule":"fixed",)"
      R"("exchange":"BSE","tradingsymbol":"infy"}])";
  auto imported =
      import(file_of({file_strategy("X", maps + R"(,"enabled":true,"brokerAccountId":"acct")")}));
  ASSERT_TRUE(imported.has_value()) << imported.error();
  const auto own = mappings_of(imported->at(0).id);
  ASSERT_EQ(own.size(), 1U);
  EXPECT_EQ(own[0], (SymbolMapping{own[0].id, imported->at(0).id, "INFY", SymbolRule::Fixed,
                                   Exchange::BSE, "INFY"}));
  EXPECT_NE(own[0].id, 77);
}

TEST_F(StrategiesFileIntegration, ARefusedFileWritesNothing) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::string valid = file_strategy("Fine", R"(,"symbolMaps":[])");
  const Case kCases[] = {
      {"not json", "That is not valid JSON."},
      {"\xEF\xBB\xBF" + file_of({valid}), "That is not valid JSON."},
      {R"({"format":"zolt.strategies/v1","strategies":[],})", "That is not valid JSON."},
      {"[]", "This file was not exported by Dovra."},
      {R"({"strategies":[]})", "This file was not exported by Dovra."},
      {R"({"format":"zolt.strategies/v2","strategies":[]})",
       "This file was not exported by Dovra."},
      {R"({"format":"ZOLT.STRATEGIES/V1","strategies":[]})",
       "This file was not exported by Dovra."},
      {R"({"format":"zolt.strategies/v1","strategies":{}})", "No strategies in the file."},
      {R"({"format":"zolt.strategies/v1"})", "No strategies in the file."},
      {file_of({valid, R"({"name":"No lots","product":"MIS","entryOrder":{"type":"market"},)"
                       R"("allowShort":false})"}),
       "Strategy 2 is not valid: missing field `lots`"},
      {file_of({valid, "7"}),
       "Strategy 2 is not valid: invalid type: integer `7`, expected struct Strategy"},
      {file_of({file_strategy("Zero", R"(,"lots":0)")}),
       "Strategy 1 is not valid: " + std::string(strategy::kInvalidLots)},
  };
  for (const auto& c : kCases) {
    auto imported = import(c.text);
    ASSERT_FALSE(imported.has_value()) << c.text;
    EXPECT_EQ(imported.error(), c.error) << c.text;
    expect_untouched();
  }
}

TEST_F(StrategiesFileIntegration, AnEmptyListImportsNothing) {
  auto imported = import(R"({"format":"zolt.strategies/v1","strategies":[],"symbolMaps":[1]})");
  ASSERT_TRUE(imported.has_value());
  EXPECT_TRUE(imported->empty());
}

TEST_F(StrategiesFileIntegration, AFailureHalfWayLeavesNoRowsAndNoKeys) {
  const std::string file =
      file_of({file_strategy("One", R"(,"symbolMaps":[{"sourceSymbol":"A","rule":"fixed",)"
                                    R"("exchange":"NSE","tradingsymbol":"A"}])"),
               file_strategy("Two", R"(,"symbolMaps":[{"sourceSymbol":"BOOM","rule":"fixed",)"
                                    R"("exchange":"NSE","tradingsymbol":"B"}])"),
               file_strategy("Three")});

  // The database refuses the second strategy's mapping.
  exec(
      "CREATE TRIGGER boom BEFORE INSERT ON symbol_map WHEN NEW.source_symbol = 'BOOM' "
      "BEGIN SELECT RAISE(ABORT, 'boom'); END");
  auto refused = import(file);
  ASSERT_FALSE(refused.has_value());
  EXPECT_TRUE(refused.error().starts_with("database error: boom")) << refused.error();
  expect_untouched();
  exec("DROP TRIGGER boom");

  // The credential store refuses the second key.
  credentials.refuse_write = credentials.writes + 1;
  refused = import(file);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), "credential store unavailable: locked");
  expect_untouched();

  auto imported = import(file);
  ASSERT_TRUE(imported.has_value()) << imported.error();
  EXPECT_EQ(imported->size(), 3U);
  EXPECT_EQ(credentials.entries.size(), 3U);
}

}  // namespace
}  // namespace zolt::store
