#include <gtest/gtest.h>

#include <zolt/strategy/advanced_settings.hpp>

#include "document_cases.hpp"

namespace zolt::strategy {
namespace {

using testing::expect_rewritten;
using testing::kDefaultAdvanced;
using testing::rewritten;

// The defaults with `value` in place of the member `key`.
std::string defaults_with(std::string_view key, std::string_view value) {
  std::string out(kDefaultAdvanced);
  const auto at = out.find("\"" + std::string(key) + "\":");
  const auto start = at + key.size() + 3;
  const auto end = out.find_first_of(",}", out[start] == '[' ? out.find(']', start) : start);
  return out.replace(start, end - start, value);
}

TEST(AdvancedSettings, AnEmptyObjectGivesEveryDefaultAndAllMembersAreWritten) {
  EXPECT_EQ(rewritten<AdvancedSettings>("{}"), kDefaultAdvanced);
  EXPECT_EQ(rewritten<AdvancedSettings>(R"({"unknown":1,"combinedStop":null,"symbol":null})"),
            kDefaultAdvanced);
}

TEST(AdvancedSettings, ValuesReadInEitherFormAndAreWrittenInTheirOwn) {
  expect_rewritten<AdvancedSettings>({
      {R"({"combinedStop":5000})", defaults_with("combinedStop", R"("5000")")},
      {R"({"combinedStop":"5000"})", defaults_with("combinedStop", R"("5000")")},
      {R"({"combinedTarget":"7500.50"})", defaults_with("combinedTarget", R"("7500.50")")},
      {R"({"maxReentries":0})", defaults_with("maxReentries", "0")},
      {R"({"timeLimitMinutes":20000})", defaults_with("timeLimitMinutes", "20000")},
      {R"({"brokerStop":true})", defaults_with("brokerStop", "true")},
      {R"({"alertQuantity":"units"})", defaults_with("alertQuantity", R"("units")")},
      {R"({"symbol":" nse:sbin "})", defaults_with("symbol", R"(" nse:sbin ")")},
      {R"({"slToEntry":true})", defaults_with("slToEntry", "true")},
      {R"({"breakevenAfter":{"unit":"percent","value":1.5}})",
       defaults_with("breakevenAfter", R"({"unit":"percent","value":"1.5"})")},
      {R"({"messageRules":[{"action":"ignore","matching":"contains","text":"TEST","x":1}]})",
       defaults_with("messageRules",
                     R"([{"text":"TEST","matching":"contains","action":"ignore"}])")},
  });
}

TEST(AdvancedSettings, RefusesWithTheReadersSentences) {
  expect_rewritten<AdvancedSettings>({
      {"null", "invalid type: null, expected struct AdvancedSettings"},
      {R"({"brokerStop":null})", "invalid type: null, expected a boolean"},
      {R"({"allowMultiple":"true"})", "invalid type: string \"true\", expected a boolean"},
      {R"({"legs":null})", "invalid type: null, expected a sequence"},
      {R"({"messageRules":null})", "invalid type: null, expected a sequence"},
      {R"({"maxReentries":-1})", "invalid value: integer `-1`, expected u32"},
      {R"({"maxReentries":2.5})", "invalid type: floating point `2.5`, expected u32"},
      {R"({"maxReentries":4294967296})", "invalid value: integer `4294967296`, expected u32"},
      {R"({"alertQuantity":"Lots"})", "unknown variant `Lots`, expected `lots` or `units`"},
      {R"({"messageRules":[{"text":"BUY","matching":"Exact","action":"buy"}]})",
       "unknown variant `Exact`, expected one of `exact`, `starts_with`, `contains`"},
      {R"({"messageRules":[{"text":"BUY","matching":"exact","action":"exit"}]})",
       "unknown variant `exit`, expected one of `buy`, `sell`, `close_long`, `close_short`, "
       "`exit_all`, `ignore`"},
      {R"({"messageRules":[{"text":"BUY","action":"buy"}]})", "missing field `matching`"},
      {R"({"messageRules":[{}]})", "missing field `text`"},
      {R"({"messageRules":[{"action":"buy"}]})", "missing field `text`"},
      {R"({"messageRules":["BUY"]})", "invalid type: string \"BUY\", expected struct MessageRule"},
      {R"({"combinedStop":true})",
       "invalid type: boolean `true`, expected a Decimal type representing a fixed-point "
       "number"},
  });
}

}  // namespace
}  // namespace zolt::strategy
