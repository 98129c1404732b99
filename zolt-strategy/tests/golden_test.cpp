#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <zolt/core/json_writer.hpp>
#include <zolt/strategy/strategy.hpp>

namespace zolt::strategy {
namespace {

// A golden document: one line of compact JSON.
std::string golden(std::string_view name) {
  std::ifstream file(std::string(ZOLT_STRATEGY_GOLDEN_DIR) + "/" + std::string(name) + ".json");
  std::stringstream text;
  text << file.rdbuf();
  auto out = text.str();
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

TEST(StrategyGolden, StoredConfigurationsReadAndWriteToTheSameBytes) {
  for (const auto* name : {"single_contract", "legs_strike_picks", "locks_reentry",
                           "no_trail_lock_cost_reentry", "timed_entry", "timed_entry_defaults",
                           "range_breakout", "slicing", "slicing_without_cap", "expiry_roll"}) {
    const auto text = golden(name);
    ASSERT_FALSE(text.empty()) << name;
    const auto config = read_strategy_config(text);
    ASSERT_TRUE(config) << name << ": " << config.error().text();
    EXPECT_EQ(write_strategy_config(*config), text) << name;
  }
}

TEST(StrategyGolden, WholeStrategiesReadAndWriteToTheSameBytes) {
  for (const auto* name : {"strategy_command_form", "strategy_paper_form"}) {
    const auto text = golden(name);
    const auto strategy = json::decode<Strategy>(text);
    ASSERT_TRUE(strategy) << name << ": " << strategy.error().text();
    EXPECT_EQ(json::write(nlohmann::ordered_json(*strategy)), text) << name;
  }
}

TEST(StrategyGolden, TheGenericFormHasTheSameMembersSortedByName) {
  const auto text = golden("strategy_command_form");
  const auto strategy = json::decode<Strategy>(text);
  ASSERT_TRUE(strategy);
  const auto generic = strategy_to_json(*strategy);
  EXPECT_EQ(generic, nlohmann::json::parse(text));
  const auto written = json::write(generic);
  EXPECT_TRUE(written.starts_with(R"({"advanced":{"alertQuantity":null,"allowMultiple":false,)"))
      << written;
  EXPECT_NE(written.find(R"("strike":{"steps":-2,"type":"atm"})"), std::string::npos);
}

}  // namespace
}  // namespace zolt::strategy
