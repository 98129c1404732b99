#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>
#include <zolt/broker/candle_rows.hpp>
#include <zolt/core/ist.hpp>

namespace zolt::broker {
namespace {

using nlohmann::json;
using namespace std::chrono;

// Epoch seconds of an India date and time of day.
std::int64_t ist(year_month_day date, minutes time_of_day) {
  return duration_cast<seconds>(ist_instant(date, time_of_day).time_since_epoch()).count();
}

const std::int64_t kJan2At0900 = ist(2024y / 1 / 2, 9h);
const std::int64_t kJan2At0915 = ist(2024y / 1 / 2, 9h + 15min);

std::vector<Candle> parse(const std::string& rows, bool daily = false) {
  const auto array = json::parse(rows);
  return parse_candle_rows(array.get_ref<const json::array_t&>(), daily);
}

TEST(ParseCandleRows, ReadsNumbersAndNumericTexts) {
  const auto rows = json::array({json::array({kJan2At0900, "100", 101, 99.5, 100.5, 1200, 0})});
  EXPECT_EQ(parse_candle_rows(rows.get_ref<const json::array_t&>(), false),
            (std::vector<Candle>{{kJan2At0900, 100, 101, 99.5, 100.5, 1200, std::nullopt}}));
}

TEST(ParseCandleRows, TimesOfEveryForm) {
  struct Case {
    json time;
    std::int64_t want;
  };
  for (const auto& [time, want] : std::initializer_list<Case>{
           {kJan2At0900, kJan2At0900},
           {kJan2At0900 * 1000, kJan2At0900},
           {std::to_string(kJan2At0900 * 1000), kJan2At0900},
           {"2024-01-02T09:15:00+05:30", kJan2At0915},
           {"2024-01-02 09:15:00", kJan2At0915},
           {"2024-01-02T03:45:00Z", kJan2At0915},
           {300, 300},
       }) {
    const auto rows = json::array({json::array({time, 1, 1, 1, 1})});
    const auto candles = parse_candle_rows(rows.get_ref<const json::array_t&>(), false);
    ASSERT_EQ(candles.size(), 1u) << time;
    EXPECT_EQ(candles[0].time, want) << time;
  }
}

TEST(ParseCandleRows, UnusableRowsAreSkipped) {
  for (const char* row : {
           R"([])",
           R"({"time":300,"open":1,"high":1,"low":1,"close":1})",
           R"(null)",
           R"([300, 1, 1, 1])",
           R"([null, 1, 1, 1, 1])",
           R"(["yesterday", 1, 1, 1, 1])",
           R"([300, null, 1, 1, 1])",
           R"([300, 1, "high", 1, 1])",
           R"([300, 1, 1, true, 1])",
           R"([300, 1, 1, 1, [1]])",
           R"([300, 1, 1, 1, {}])",
           R"([300, 1, 1, 1, 0])",
           R"([300, 1, 1, 1, -0.5])",
           R"([300, 1, 1, 1, "0"])",
           R"([300, 1, 1, 1, "inf"])",
           R"([300, 1, 1, 1, "nan"])",
           R"([300, 1, 1, 1, "1,5"])",
           R"([300, 1, 1, 1, "0x10"])",
       }) {
    EXPECT_TRUE(parse(std::string("[") + row + "]").empty()) << row;
  }
  EXPECT_TRUE(parse("[]").empty());
  EXPECT_EQ(parse(R"([[100, 1, 1, 1, 0], [200, 1, 1, 1, 2], [300, 1, 1, 1]])"),
            (std::vector<Candle>{{200, 1, 1, 1, 2, 0, std::nullopt}}));
}

TEST(ParseCandleRows, VolumeAndOpenInterestWhenReadable) {
  struct Case {
    const char* row;
    double volume;
    std::optional<double> oi;
  };
  for (const auto& [row, volume, oi] : std::initializer_list<Case>{
           {R"([300, 1, 1, 1, 1])", 0, std::nullopt},
           {R"([300, 1, 1, 1, 1, " 7 "])", 7, std::nullopt},
           {R"([300, 1, 1, 1, 1, "lots", 12])", 0, 12},
           {R"([300, 1, 1, 1, 1, null, "12.5"])", 0, 12.5},
           {R"([300, 1, 1, 1, 1, 5, 0])", 5, std::nullopt},
           {R"([300, 1, 1, 1, 1, 5, -3])", 5, std::nullopt},
           {R"([300, 1, 1, 1, 1, 5, "x"])", 5, std::nullopt},
           {R"([300, 1, 1, 1, 1, 5, 9, "ignored", {}])", 5, 9},
           {R"([300, "-1", " 2e1 ", "\u00a0.5", "7.", 1.5e3])", 1500, std::nullopt},
       }) {
    const auto candles = parse(std::string("[") + row + "]");
    ASSERT_EQ(candles.size(), 1u) << row;
    EXPECT_EQ(candles[0].volume, volume) << row;
    EXPECT_EQ(candles[0].oi, oi) << row;
  }
  EXPECT_EQ(parse(R"([[300, "-1", " 2e1 ", "\u00a0.5", "7."]])"),
            (std::vector<Candle>{{300, -1, 20, 0.5, 7, 0, std::nullopt}}));
}

TEST(ParseCandleRows, AscendingTimesFirstRowOfATimeWins) {
  EXPECT_EQ(
      parse(R"([[300, 1, 1, 1, 1], [100, 2, 2, 2, 2], [300, 3, 3, 3, 3], [200, 4, 4, 4, 4]])"),
      (std::vector<Candle>{{100, 2, 2, 2, 2, 0, std::nullopt},
                           {200, 4, 4, 4, 4, 0, std::nullopt},
                           {300, 1, 1, 1, 1, 0, std::nullopt}}));
}

TEST(ParseCandleRows, DailyBarsStandAt0915IndiaTimeOfTheirDate) {
  const auto rows = json::array({
      json::array({ist(2024y / 1 / 3, 23h + 59min), 5, 5, 5, 5}),
      json::array({ist(2024y / 1 / 2, 0min), 1, 1, 1, 1}),
      json::array({"2024-01-02T15:30:00+05:30", 2, 2, 2, 2}),
      json::array({"2024-01-01T18:30:00Z", 3, 3, 3, 3}),
      json::array({-62167219201, 4, 4, 4, 4}),  // the last second of the year -1
      json::array({-62167219200, 6, 6, 6, 6}),  // 0000-01-01T00:00:00Z
      json::array({1e300, 7, 7, 7, 7}),
  });
  EXPECT_EQ(parse_candle_rows(rows.get_ref<const json::array_t&>(), true),
            (std::vector<Candle>{{-62167219200 + 13500, 6, 6, 6, 6, 0, std::nullopt},
                                 {kJan2At0915, 1, 1, 1, 1, 0, std::nullopt},
                                 {ist(2024y / 1 / 3, 9h + 15min), 5, 5, 5, 5, 0, std::nullopt}}));
}

}  // namespace
}  // namespace zolt::broker
