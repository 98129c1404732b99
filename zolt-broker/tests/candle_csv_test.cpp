#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>
#include <zolt/broker/candle_csv.hpp>

namespace zolt::broker {
namespace {

using Headers = std::vector<std::string>;

TEST(CsvCloseColumn, FirstMatchingColumnWins) {
  struct Case {
    Headers headers;
    std::size_t want;
  };
  for (const auto& [headers, want] : std::initializer_list<Case>{
           {{"date", "open", "high", "low", "ltp", "close"}, 4},
           {{"date", "close", "c"}, 1},
           {{"c"}, 0},
       }) {
    EXPECT_EQ(csv_close_column(headers), want) << headers.front();
  }
  for (const auto& headers : {Headers{}, Headers{"date", "Close", " close", "closing"}}) {
    const auto column = csv_close_column(headers);
    ASSERT_FALSE(column);
    EXPECT_EQ(column.error(),
              (CandleFileError{CandleFileErrorKind::Message, "The CSV has no close column."}));
    EXPECT_EQ(column.error().text(), "The CSV has no close column.");
  }
}

TEST(CsvFindColumn, TheOrderOfColumnsDecidesNotOfCandidates) {
  constexpr std::array<std::string_view, 4> kVolume = {"volume", "vol", "v", "shares traded"};
  EXPECT_EQ(csv_find_column(Headers{"date", "vol", "volume"}, kVolume), 1u);
  EXPECT_EQ(csv_find_column(Headers{"shares traded", "v"}, kVolume), 0u);
  EXPECT_EQ(csv_find_column(Headers{"date", "volumes", "vo"}, kVolume), std::nullopt);
  EXPECT_EQ(csv_find_column(Headers{}, kVolume), std::nullopt);
}

TEST(CsvNumberCell, ThousandsSeparatorsQuotesAndBlanks) {
  struct Case {
    const char* cell;
    std::optional<double> want;
  };
  for (const auto& [cell, want] : std::initializer_list<Case>{
           {"1,234.50", 1234.5},
           {"\"1,234.50\"", 1234.5},
           {"  \"\"1,234.50\"\"  ", 1234.5},
           {"12,34", 1234},
           {"-3", -3},
           {" 42 ", 42},
           {"+1e3", 1000},
           {".5", 0.5},
           {"1,5e-1", 1.5},
           {" - ", std::nullopt},
           {"", std::nullopt},
           {"\"\"", std::nullopt},
           {",", std::nullopt},
           {"1e400", std::nullopt},
           {"-1e400", std::nullopt},
           {"inf", std::nullopt},
           {"NaN", std::nullopt},
           {"12 34", std::nullopt},
           {"1.2.3", std::nullopt},
           {"abc", std::nullopt},
       }) {
    EXPECT_EQ(csv_number_cell(cell), want) << cell;
  }
}

TEST(CandleFileError, TextOfEachCase) {
  struct Case {
    CandleFileErrorKind kind;
    const char* want;
  };
  for (const auto& [kind, want] : std::initializer_list<Case>{
           {CandleFileErrorKind::Io, "i/o error: disk full"},
           {CandleFileErrorKind::Csv, "CSV error: disk full"},
           {CandleFileErrorKind::Parquet, "Parquet error: disk full"},
           {CandleFileErrorKind::Message, "disk full"},
       }) {
    EXPECT_EQ((CandleFileError{kind, "disk full"}.text()), want);
  }
  EXPECT_EQ(csv_missing_column_message("date or time"), "The CSV has no date or time column.");
}

}  // namespace
}  // namespace zolt::broker
