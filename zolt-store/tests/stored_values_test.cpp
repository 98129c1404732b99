#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <zolt/store/stored_values.hpp>

namespace zolt::store {
namespace {

std::string error_text(const StoreError& error) { return error.text(); }

TEST(StoredValues, ExchangeCodesReadInAnyCaseAndNothingElse) {
  EXPECT_EQ(parse_stored_exchange("nse"), Exchange::NSE);
  EXPECT_EQ(parse_stored_exchange("Delta"), Exchange::DELTA);
  EXPECT_EQ(parse_stored_exchange("BCD"), Exchange::BCD);
  struct Case {
    std::string_view text;
    std::string_view error;
  };
  const Case kCases[] = {
      {"NSE ", "stored data is invalid: bad value \"NSE \": unknown exchange \"NSE \""},
      {"", "stored data is invalid: bad value \"\": unknown exchange \"\""},
      {"xyz", "stored data is invalid: bad value \"xyz\": unknown exchange \"xyz\""},
  };
  for (const auto& c : kCases) {
    auto parsed = parse_stored_exchange(c.text);
    ASSERT_FALSE(parsed.has_value()) << c.text;
    EXPECT_EQ(parsed.error().kind(), StoreErrorKind::Corrupt);
    EXPECT_EQ(error_text(parsed.error()), c.error);
  }
}

TEST(StoredValues, InstrumentKeySplitsAtTheFirstColon) {
  struct Good {
    std::string_view text;
    InstrumentKey key;
  };
  const Good kGood[] = {
      {"NFO:NIFTY25AUGFUT", {Exchange::NFO, "NIFTY25AUGFUT"}},
      {"nfo:a:b", {Exchange::NFO, "a:b"}},
      {"NSE:", {Exchange::NSE, ""}},
  };
  for (const auto& c : kGood) EXPECT_EQ(parse_stored_instrument_key(c.text), c.key) << c.text;

  struct Bad {
    std::string_view text;
    std::string_view error;
  };
  const Bad kBad[] = {
      {"NIFTY", "stored data is invalid: bad instrument: unknown exchange \"NIFTY\""},
      {"XYZ:ABC", "stored data is invalid: bad instrument: unknown exchange \"XYZ\""},
      {":X", "stored data is invalid: bad instrument: unknown exchange \"\""},
  };
  for (const auto& c : kBad) {
    auto parsed = parse_stored_instrument_key(c.text);
    ASSERT_FALSE(parsed.has_value()) << c.text;
    EXPECT_EQ(error_text(parsed.error()), c.error);
  }
}

TEST(StoredValues, EnumTextsMatchExactlyAndListTheAcceptedTexts) {
  EXPECT_EQ(parse_stored_enum<Side>("SELL"), Side::Sell);
  EXPECT_EQ(parse_stored_enum<OrderType>("SL_M"), OrderType::SlM);
  EXPECT_EQ(error_text(parse_stored_enum<Side>("buy").error()),
            "stored data is invalid: bad enum value \"buy\": unknown variant `buy`, expected "
            "`BUY` or `SELL`");
  EXPECT_TRUE(
      error_text(parse_stored_enum<Side>("sell").error()).ends_with("expected `BUY` or `SELL`"));
  EXPECT_TRUE(error_text(parse_stored_enum<Product>("mis").error())
                  .ends_with("expected one of `MIS`, `NRML`, `CNC`"));
  EXPECT_EQ(error_text(parse_stored_enum<Side>("").error()),
            "stored data is invalid: bad enum value \"\": unknown variant ``, expected `BUY` or "
            "`SELL`");
  // The quoted form escapes a tab; the backticked one keeps the text as stored.
  EXPECT_EQ(error_text(parse_stored_enum<Side>("B\tUY").error()),
            "stored data is invalid: bad enum value \"B\\tUY\": unknown variant `B\tUY`, expected "
            "`BUY` or `SELL`");
}

TEST(StoredValues, DecimalsKeepTheirScaleAndReadScientificForm) {
  struct Case {
    std::string_view text;
    std::string_view value;  // the decoded value's text
  };
  const Case kCases[] = {
      {"101.50", "101.50"}, {"1e3", "1000"}, {"2.5E-2", "0.025"}, {"-0.05", "-0.05"}, {"7", "7"},
  };
  for (const auto& c : kCases) {
    auto parsed = parse_stored_decimal(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(parsed->text(), c.value) << c.text;
  }
  EXPECT_EQ(error_text(parse_stored_decimal(std::string_view("")).error()),
            "stored data is invalid: bad decimal \"\": Invalid decimal: empty");
  EXPECT_TRUE(error_text(parse_stored_decimal(std::string_view("1.2.3")).error())
                  .starts_with("stored data is invalid: bad decimal \"1.2.3\": Invalid decimal"));

  EXPECT_EQ(parse_stored_decimal(std::optional<std::string>()).value(), std::nullopt);
  EXPECT_EQ(parse_stored_decimal(std::optional<std::string>("2.50"))->value().text(), "2.50");
  EXPECT_FALSE(parse_stored_decimal(std::optional<std::string>("x")).has_value());
}

TEST(StoredValues, ModeIsExactlyLiveOrPaper) {
  EXPECT_EQ(trading_mode_decode("paper"), TradingMode::Paper);
  EXPECT_EQ(trading_mode_decode("live"), TradingMode::Live);
  EXPECT_EQ(error_text(trading_mode_decode("Live").error()),
            "stored data is invalid: bad value \"Live\": unknown mode \"Live\" (expected "
            "\"live\" or \"paper\")");
}

}  // namespace
}  // namespace zolt::store
