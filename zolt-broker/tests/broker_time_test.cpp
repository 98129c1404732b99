#include <gtest/gtest.h>

#include <initializer_list>
#include <zolt/broker/broker_time.hpp>
#include <zolt/core/rfc3339.hpp>

namespace zolt::broker {
namespace {

using nlohmann::json;

std::int64_t epoch(const char* rfc3339) {
  return std::chrono::floor<std::chrono::seconds>(*parse_rfc3339_precise(rfc3339))
      .time_since_epoch()
      .count();
}

const std::int64_t kOpen = epoch("2024-01-15T03:45:00Z");  // 09:15 IST

TEST(BrokerTimestampFromJson, EpochsZonedAndIstTexts) {
  struct Case {
    json value;
    std::optional<std::int64_t> want;
  };
  for (const auto& [value, want] : std::initializer_list<Case>{
           {kOpen, kOpen},
           {std::to_string(kOpen), kOpen},
           {kOpen * 1000 + 999, kOpen},
           {" " + std::to_string(kOpen * 1000) + " ", kOpen},
           {static_cast<double>(kOpen) + 0.75, kOpen},
           {100000000000, 100000000000},
           {100000000001, 100000000},
           {-5, -5},
           {"20240115", 20240115},  // an integer text is always an epoch
           {"2024-01-15T09:15:00+05:30", kOpen},
           {"2024-01-15T09:15:00+0530", kOpen},
           {"2024-01-15 09:15:00+00:00", epoch("2024-01-15T09:15:00Z")},
           {"2024-01-15 09:15:00", kOpen},
           {"15-01-2024 09:15:00", kOpen},
           {"15-Jan-2024 09:15:00", kOpen},
           {"2024-01-15T09:15:00.250", kOpen},
           {"2024-01-15 09:15:00 IST", kOpen},
           {"2024-01-15", epoch("2024-01-14T18:30:00Z")},
           {"15-01-2024", epoch("2024-01-14T18:30:00Z")},
           {"", std::nullopt},
           {"+", std::nullopt},
           {"tomorrow", std::nullopt},
           {"2024-04-31 09:15:00", std::nullopt},
           {"2024-01-15 24:00:00", std::nullopt},
           {true, std::nullopt},
           {nullptr, std::nullopt},
           {json::array({kOpen}), std::nullopt},
       }) {
    EXPECT_EQ(broker_timestamp_from_json(value), want) << value.dump();
  }
}

TEST(ParseBrokerTimestamp, IstFormatsInFullKeepingTheFraction) {
  struct Case {
    std::optional<std::string_view> text;
    std::optional<const char*> want;
  };
  for (const auto& [text, want] : std::initializer_list<Case>{
           {" 2024-01-15 09:15:00 ", "2024-01-15T03:45:00Z"},
           {"2024-01-15T09:15:00.123456", "2024-01-15T03:45:00.123456Z"},
           {"2024-01-15 09:15", std::nullopt},
           {"2024-01-15 09:15:00Z", std::nullopt},
           // Beyond what a nanosecond instant holds: absent, never a wrapped-around date.
           {"9999-12-31 20:00:00", std::nullopt},
           {"1600-01-01 09:15:00", std::nullopt},
           {std::nullopt, std::nullopt},
       }) {
    const auto got = parse_broker_timestamp(text);
    ASSERT_EQ(got.has_value(), want.has_value()) << text.value_or("(absent)");
    if (want) {
      EXPECT_EQ(format_rfc3339(*got), *want);
    }
  }
}

TEST(ParseDatetimeAnyFormat, CsvCellsWithTheDefaultTimeForDates) {
  const std::int64_t kDefault = 9 * 3600 + 15 * 60;
  struct Case {
    const char* text;
    std::optional<std::int64_t> want;
  };
  for (const auto& [text, want] : std::initializer_list<Case>{
           {"1705290300", kOpen},
           {"1705290300000", kOpen},
           {"999999999", std::nullopt},
           {"\"2024-01-15 09:15\"", kOpen},
           {"2024-01-15T09:15:00Z", epoch("2024-01-15T09:15:00Z")},
           {"2024-01-15 09:15:00+0530", kOpen},
           {"2024-01-15T09:15:00.5+05:30", kOpen},
           {"15/01/2024", kOpen},
           {"20240115", kOpen},
           {"15-Jan-2024", kOpen},
           {"15 jan 2024", kOpen},
           {"03/04/2024 10:00", epoch("2024-04-03T04:30:00Z")},  // day first
           {"2024-01-15T09:15:00.5", std::nullopt},
           {"2024-13-01", std::nullopt},
           {"", std::nullopt},
       }) {
    EXPECT_EQ(parse_datetime_any_format(text, kDefault), want) << text;
  }
}

TEST(IstLocalToEpoch, IstIsFiveAndAHalfHoursAhead) {
  using namespace std::chrono;
  EXPECT_EQ(ist_local_to_epoch(2024y / 1 / 15, 9h + 15min), kOpen);
  EXPECT_EQ(ist_local_to_epoch(2024y / 2 / 30, 0s), std::nullopt);
}

}  // namespace
}  // namespace zolt::broker
