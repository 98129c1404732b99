#pragma once
// A release version "major.minor.patch", ordered the way the updater compares them.
#include <compare>
#include <optional>
#include <string_view>

namespace zolt::app {

struct SemanticVersion {
  unsigned major = 0;
  unsigned minor = 0;
  unsigned patch = 0;

  // Three decimal numbers without leading zeros; nothing for anything else.
  static std::optional<SemanticVersion> parse(std::string_view text);

  auto operator<=>(const SemanticVersion&) const = default;
};

}  // namespace zolt::app
