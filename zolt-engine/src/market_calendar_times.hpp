#pragma once
// Whole-second IST times of day written as the calendar's tables write them.
#include <cstdint>
#include <zolt/strategy/time_of_day.hpp>

namespace zolt::engine {

inline strategy::TimeOfDay hms(std::uint32_t hour, std::uint32_t minute, std::uint32_t second = 0) {
  return *strategy::TimeOfDay::from_hms(hour, minute, second);
}

}  // namespace zolt::engine
