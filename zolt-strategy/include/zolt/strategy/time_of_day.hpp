#pragma once
// A wall-clock time of day in India Standard Time, as the strategy document holds it (entry
// windows, exit times, timed entries). Read leniently from what a person types ("9:15",
// " 09 : 15 : 30.5 "), always written as "HH:MM:SS" with a fraction only when one is set.
#include <chrono>
#include <compare>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <zolt/core/json_reader.hpp>

namespace zolt::strategy {

// The time readers' descriptions of a text they cannot read.
inline constexpr std::string_view kTimeOutOfRange = "input is out of range";
inline constexpr std::string_view kTimeInvalidCharacters = "input contains invalid characters";
inline constexpr std::string_view kTimeTooShort = "premature end of input";
inline constexpr std::string_view kTimeTrailing = "trailing input";
// What the JSON reader expected when a time is not a JSON string.
inline constexpr std::string_view kTimeExpectation = "a formatted time string";

class TimeOfDay {
 public:
  constexpr TimeOfDay() = default;  // 00:00:00

  // Hour 0-23, minute 0-59, second 0-60 (60 is a leap second), nanosecond below 10^9; nothing
  // for any other value.
  static std::optional<TimeOfDay> from_hms(std::uint32_t hour, std::uint32_t minute,
                                           std::uint32_t second, std::uint32_t nanosecond = 0);
  // The hour (one or two digits), ":", the minute (one or two digits), optionally ":" and the
  // second (one or two digits) directly followed by an optional "." and fraction digits (the
  // first nine count). Blanks may stand at either end and around each colon. The fault is one
  // of the k-constants above.
  static std::expected<TimeOfDay, std::string_view> parse(std::string_view text);

  // "HH:MM:SS", then ".mmm", ".uuuuuu" or ".nnnnnnnnn" when the fraction is not zero (the
  // fewest digits that show it exactly). A leap second is written as second 60.
  std::string text() const;

  std::uint32_t hour() const { return seconds_ / 3600; }
  std::uint32_t minute() const { return seconds_ / 60 % 60; }
  std::uint32_t second() const { return seconds_ % 60 + (nanos_ >= kNanosPerSecond ? 1 : 0); }
  std::uint32_t nanosecond() const { return nanos_ % kNanosPerSecond; }
  // Time since midnight; a leap second runs on past the 59th second.
  std::chrono::nanoseconds since_midnight() const {
    return std::chrono::seconds{seconds_} + std::chrono::nanoseconds{nanos_};
  }

  // Compared to the nanosecond; a leap second lies after second 59 of its minute.
  friend auto operator<=>(const TimeOfDay&, const TimeOfDay&) = default;

 private:
  static constexpr std::uint32_t kNanosPerSecond = 1'000'000'000;
  TimeOfDay(std::uint32_t seconds, std::uint32_t nanos) : seconds_(seconds), nanos_(nanos) {}

  std::uint32_t seconds_ = 0;  // whole seconds since midnight, 0 to 86399
  std::uint32_t nanos_ = 0;    // past 999'999'999 only during a leap second
};

// A JSON string read by TimeOfDay::parse; another JSON value expects kTimeExpectation.
json::JsonResult<TimeOfDay> decode_json(json::Node value, std::type_identity<TimeOfDay>);

template <class BasicJson>
void to_json(BasicJson& json, const TimeOfDay& time) {
  json = time.text();
}

}  // namespace zolt::strategy
