#include <gtest/gtest.h>

#include <zolt/strategy/instant.hpp>
#include <zolt/strategy/time_of_day.hpp>

#include "document_cases.hpp"

namespace zolt::strategy {
namespace {

TEST(TimeOfDay, ReadsWhatPeopleTypeAndWritesHhMmSs) {
  struct Case {
    std::string_view text;
    std::string_view want;
  };
  for (const auto& c : std::initializer_list<Case>{
           {"15:10", "15:10:00"},
           {"9:15", "09:15:00"},
           {"0:0:0", "00:00:00"},
           {" 09 : 15 : 30 ", "09:15:30"},
           {"\t23:59\n", "23:59:00"},
           {"09:15:30.5", "09:15:30.500"},
           {"09:15:30.123456", "09:15:30.123456"},
           {"09:15:30.123456789", "09:15:30.123456789"},
           {"09:15:30.1234567891", "09:15:30.123456789"},  // past the ninth digit ignored
           {"09:15:30.000", "09:15:30"},
           {"23:59:60", "23:59:60"},  // a leap second keeps its second 60
           {"09:15:60.25", "09:15:60.250"},
       }) {
    const auto time = TimeOfDay::parse(c.text);
    ASSERT_TRUE(time) << c.text << ": " << time.error();
    EXPECT_EQ(time->text(), c.want) << c.text;
  }
}

TEST(TimeOfDay, NamesTheFaultOfATextItCannotRead) {
  struct Case {
    std::string_view text;
    std::string_view fault;
  };
  for (const auto& c : std::initializer_list<Case>{
           {"24:00", kTimeOutOfRange},
           {"09:60", kTimeOutOfRange},
           {"09:15:61", kTimeOutOfRange},
           {"9.15", kTimeInvalidCharacters},
           {"x9:15", kTimeInvalidCharacters},
           {"09:15:30.x", kTimeInvalidCharacters},
           {"09:15:", kTimeTooShort},
           {"09", kTimeTooShort},
           {"", kTimeTooShort},
           {"09:15:30.", kTimeTooShort},
           {"09:15 IST", kTimeTrailing},
           {"09:155", kTimeTrailing},
           {"09:15:30 .5", kTimeTrailing},
       }) {
    const auto time = TimeOfDay::parse(c.text);
    ASSERT_FALSE(time) << c.text;
    EXPECT_EQ(time.error(), c.fault) << c.text;
  }
}

TEST(TimeOfDay, OrdersToTheNanosecondWithTheLeapSecondLast) {
  const auto at = [](std::string_view text) { return *TimeOfDay::parse(text); };
  EXPECT_LT(at("09:20"), at("09:20:00.000000001"));
  EXPECT_LT(at("09:20:59.999"), at("09:20:60"));
  EXPECT_LT(at("09:20:60"), at("09:21"));
  EXPECT_EQ(at("9:20"), at("09:20:00.000"));
  EXPECT_EQ(at("09:15:30.5").since_midnight(), std::chrono::milliseconds(33'330'500));
}

TEST(TimeOfDay, JsonMessagesCarryTheReadersWordsAndPlace) {
  using testing::refusal;
  EXPECT_EQ(refusal<TimeOfDay>("915"),
            "invalid type: integer `915`, expected a formatted time string at line 1 column 3");
  EXPECT_EQ(refusal<TimeOfDay>(R"("24:00")"), "input is out of range at line 1 column 7");
  EXPECT_EQ(refusal<TimeOfDay>("null"),
            "invalid type: null, expected a formatted time string at line 1 column 4");
}

TEST(Instant, ReadsAnyOffsetAndWritesUtcWithZ) {
  struct Case {
    std::string_view text;
    std::string_view want;
  };
  for (const auto& c : std::initializer_list<Case>{
           {"2026-05-04T09:15:12.250+05:30", "2026-05-04T03:45:12.250Z"},
           {"2026-05-04T03:45:12Z", "2026-05-04T03:45:12Z"},
           {"2026-05-04t03:45:12z", "2026-05-04T03:45:12Z"},
           {"2026-05-04 03:45:12.1-01:00", "2026-05-04T04:45:12.100Z"},
           {"2026-05-04T03:45:12.123456Z", "2026-05-04T03:45:12.123Z"},
       }) {
    const auto instant = parse_instant(c.text);
    ASSERT_TRUE(instant) << c.text << ": " << instant.error();
    EXPECT_EQ(instant_text(*instant), c.want) << c.text;
  }
}

TEST(Instant, NamesTheFaultOfATextItCannotRead) {
  struct Case {
    std::string_view text;
    std::string_view fault;
  };
  for (const auto& c : std::initializer_list<Case>{
           {"2026-05-04", kTimeTooShort},
           {"2026-05-04T03:45", kTimeTooShort},
           {"2026-05-04T03:45:12", kTimeTooShort},
           {"2026-05-04T03:45:12+05", kTimeTooShort},
           {"2026/05/04T03:45:12Z", kTimeInvalidCharacters},
           {"2026-05-04X03:45:12Z", kTimeInvalidCharacters},
           {"2026-05-04T03:45:12.Z", kTimeInvalidCharacters},
           {"2026-5-04T03:45:12Z", kTimeInvalidCharacters},
           {"2026-05-04T03:45:12Z now", kTimeTrailing},
           {"2026-02-30T03:45:12Z", kTimeOutOfRange},
           {"2026-05-04T25:45:12Z", kTimeOutOfRange},
       }) {
    const auto instant = parse_instant(c.text);
    ASSERT_FALSE(instant) << c.text;
    EXPECT_EQ(instant.error(), c.fault) << c.text;
  }
}

}  // namespace
}  // namespace zolt::strategy
