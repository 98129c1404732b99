#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <zolt/core/json_reader.hpp>
#include <zolt/store/strategy_rows.hpp>
#include <zolt/store/symbol_map.hpp>

#include "strategy_rows_fixture.hpp"

namespace zolt::store {
namespace {

SymbolMapping mapping(std::optional<std::string> strategy_id, std::string source,
                      std::string tradingsymbol = "NIFTY25AUGFUT",
                      SymbolRule rule = SymbolRule::Fixed) {
  return SymbolMapping{std::nullopt, std::move(strategy_id), std::move(source),
                       rule,         Exchange::NFO,          std::move(tradingsymbol)};
}

TEST(SymbolMapping, NormalisingTrimsUnicodeSpaceAndUpperCasesAsciiOnly) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  const Case kCases[] = {
      {" nifty1! ", "NIFTY1!"},
      {"\t\u00a0banknifty\u3000\n", "BANKNIFTY"},
      {"\u2003r\u00e9liance\u2003", "R\u00e9LIANCE"},
      {"a b", "A B"},
      {"   ", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(normalize_symbol(c.in), c.out) << c.in;
}

TEST(SymbolMapping, JsonFormRequiresTheMappingMembers) {
  struct Case {
    std::string_view text;
    std::string error;  // empty: it reads
  };
  const Case kCases[] = {
      {R"({"sourceSymbol":"N","rule":"fixed","exchange":"NFO","tradingsymbol":"X","other":1})", ""},
      {R"({"id":null,"strategyId":null,"sourceSymbol":"N","rule":"nearest_future",)"
       R"("exchange":"MCX","tradingsymbol":"X"})",
       ""},
      {R"({"sourceSymbol":"N","rule":"fixed","exchange":"NFO"})",
       "missing field `tradingsymbol` at line 1 column 52"},
      {R"({"sourceSymbol":"N","rule":"fixed","exchange":"nfo","tradingsymbol":"X"})",
       "unknown variant `nfo`, expected one of `NSE`, `BSE`, `NFO`, `BFO`, `CDS`, `BCD`, `MCX`, "
       "`DELTA` at line 1 column 51"},
      {R"({"sourceSymbol":"N","rule":"Fixed","exchange":"NFO","tradingsymbol":"X"})",
       "unknown variant `Fixed`, expected `fixed` or `nearest_future` at line 1 column 34"},
  };
  for (const auto& c : kCases) {
    auto read = json::decode<SymbolMapping>(c.text);
    EXPECT_EQ(read ? std::string() : read.error().text(), c.error) << c.text;
  }
}

class SymbolMapIntegration : public testing::StoreIntegrationBase {
 protected:
  void SetUp() override {
    StoreIntegrationBase::SetUp();
    for (const auto* id : {"S", "T"}) {
      ASSERT_TRUE(call(upsert_strategy(*store, testing::sample_strategy(id, id))).has_value());
    }
  }
  std::int64_t save(SymbolMapping m) {
    auto id = call(store_symbol_mapping(*store, std::move(m)));
    EXPECT_TRUE(id.has_value()) << id.error().text();
    return id.value_or(-1);
  }
  std::vector<SymbolMapping> load() {
    auto all = call(load_symbol_maps(*store));
    EXPECT_TRUE(all.has_value()) << all.error().text();
    return all.value_or(std::vector<SymbolMapping>{});
  }
};

TEST_F(SymbolMapIntegration, SavingReplacesTheSameStrategyAndSymbolOnly) {
  const auto first = save(mapping("S", "NIFTY1!", "OLD"));
  save(mapping(std::nullopt, "NIFTY1!", "GLOBAL OLD"));
  const auto replaced = save(mapping("S", " nifty1! ", " nifty25augfut "));
  EXPECT_EQ(replaced, first + 2);
  save(mapping(std::nullopt, "nifty1!", "global"));

  const auto all = load();
  ASSERT_EQ(all.size(), 2U);
  for (const auto& m : all) {
    EXPECT_EQ(m.source_symbol, "NIFTY1!");
    EXPECT_EQ(m.tradingsymbol, m.strategy_id ? "NIFTY25AUGFUT" : "GLOBAL");
  }
  const auto own =
      std::ranges::find(all, std::optional<std::string>("S"), &SymbolMapping::strategy_id);
  ASSERT_NE(own, all.end());
  EXPECT_EQ(own->id, replaced);
}

TEST_F(SymbolMapIntegration, LookupPrefersTheStrategysOwnMapping) {
  const auto global = save(mapping(std::nullopt, "BANKNIFTY"));
  const auto own = save(mapping("S", "BANKNIFTY"));
  save(mapping("S", "NIFTY1!"));
  struct Case {
    std::string strategy;
    std::string symbol;
    std::optional<std::int64_t> found;
  };
  const Case kCases[] = {
      {"S", "  banknifty ", own},     {"T", "BANKNIFTY", global},    {"S", "NIFTY", std::nullopt},
      {"T", "NIFTY1!", std::nullopt}, {"S", "SENSEX", std::nullopt},
  };
  for (const auto& c : kCases) {
    auto found = call(lookup_symbol_map(*store, c.strategy, c.symbol));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found ? (*found)->id : std::nullopt, c.found) << c.strategy << " " << c.symbol;
  }
}

TEST_F(SymbolMapIntegration, StoredExchangesReadInAnyCaseAndNothingElse) {
  exec(
      "INSERT INTO symbol_map (strategy_id, source_symbol, exchange, tradingsymbol) "
      "VALUES ('S', 'A', 'nfo', 'X')");
  ASSERT_EQ(load().at(0).exchange, Exchange::NFO);
  exec(
      "INSERT INTO symbol_map (strategy_id, source_symbol, exchange, tradingsymbol) "
      "VALUES ('S', 'B', 'NYSE', 'X')");
  auto all = call(load_symbol_maps(*store));
  ASSERT_FALSE(all.has_value());
  EXPECT_EQ(all.error().text(),
            "stored data is invalid: bad value \"NYSE\": unknown exchange \"NYSE\"");
  EXPECT_FALSE(call(lookup_symbol_map(*store, "S", "A")).has_value());
}

TEST_F(SymbolMapIntegration, MappingsFollowTheirStrategy) {
  save(mapping("S", "A"));
  auto refused = call(store_symbol_mapping(*store, mapping("nobody", "A")));
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().kind(), StoreErrorKind::Db);
  save(mapping(std::nullopt, "B"));
  save(mapping("T", "C"));

  exec("DELETE FROM strategy WHERE id = 'S'");
  std::vector<std::string> left;
  for (const auto& m : load()) left.push_back(m.source_symbol);
  EXPECT_EQ(left, (std::vector<std::string>{"B", "C"}));
}

}  // namespace
}  // namespace zolt::store
