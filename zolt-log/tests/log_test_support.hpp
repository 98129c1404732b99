#pragma once
// Reading what a pipeline wrote, and a clock to date its lines.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <zolt/core/clock.hpp>

namespace zolt::log::testing {

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline UtcTime utc(int year, unsigned month, unsigned day, int hour = 0, int minute = 0,
                   int second = 0, int millis = 0) {
  using namespace std::chrono;
  return sys_days(std::chrono::year(year) / month / day) + hours(hour) + minutes(minute) +
         seconds(second) + milliseconds(millis);
}

}  // namespace zolt::log::testing
