#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace zolt::log {

// In rising order of severity.
enum class Level : std::uint8_t { Trace, Debug, Info, Warn, Error };

// The level right-aligned in five characters, as log lines show it ("TRACE", " INFO").
std::string_view level_column(Level level);

}  // namespace zolt::log
