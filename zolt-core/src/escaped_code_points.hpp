#pragma once
// The code points the quoted form writes as \u{...}: those that do not print and the combining
// marks, as sorted, disjoint, inclusive ranges.
#include <span>

namespace zolt::json::detail {

struct CodePointRange {
  char32_t first;
  char32_t last;
};

std::span<const CodePointRange> escaped_code_points();

}  // namespace zolt::json::detail
