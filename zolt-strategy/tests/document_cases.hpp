#pragma once
// Reading a record of the strategy document from JSON text and writing it back, for tables of
// cases.
#include <gtest/gtest.h>

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <zolt/core/json_reader.hpp>
#include <zolt/core/json_writer.hpp>

namespace zolt::strategy::testing {

// The advanced settings as written when every member is at its default.
inline constexpr std::string_view kDefaultAdvanced =
    R"({"trailing":null,"breakevenAfter":null,"maxReentries":null,"legs":[],)"
    R"("combinedStop":null,"combinedTarget":null,"brokerStop":false,"slicing":null,)"
    R"("timeLimitMinutes":null,"timedEntry":null,"mtmLock":null,"waitTrade":null,)"
    R"("reentry":null,"rangeBreakout":null,"alertQuantity":null,"symbol":null,)"
    R"("allowMultiple":false,"slToEntry":false,"expiryRoll":null,"shorterClosing":false,)"
    R"("casExit":null,"messageRules":[]})";

// The record read from `text` and written again as compact JSON, or the reader's message
// (without its place in the text) when it refuses.
template <class T>
std::string rewritten(std::string_view text) {
  auto value = json::decode<T>(text);
  if (!value) return value.error().message;
  return json::write(nlohmann::ordered_json(*value));
}

// The reader's whole sentence for `text`, place included; "read" when it accepts.
template <class T>
std::string refusal(std::string_view text) {
  auto value = json::decode<T>(text);
  return value ? "read" : value.error().text();
}

struct Case {
  std::string text;
  std::string want;  // the text written back, or the reader's message
};

template <class T>
void expect_rewritten(std::initializer_list<Case> cases) {
  for (const auto& c : cases) EXPECT_EQ(rewritten<T>(c.text), c.want) << c.text;
}

}  // namespace zolt::strategy::testing
