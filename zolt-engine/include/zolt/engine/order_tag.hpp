#pragma once
// The tags of the engine's own orders: the tag letter and nine base-36 digits. An order intent's
// id is its tag, and an order is the engine's own when its tag begins with the letter.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <zolt/core/time.hpp>

namespace zolt::engine {

inline constexpr char kOrderTagPrefix = 'Q';
inline constexpr std::size_t kOrderTagDigits = 9;

// The digits: seconds since 2026-01-01 00:00 UTC times 46656, plus the sequence number below
// 46656, in base 36 (0-9, then A-Z), nine of them; a time before that start counts as 0 and the
// count wraps past nine digits.
std::string make_order_tag(UtcTime now, std::uint64_t sequence);

// Present, not empty and beginning with the tag letter.
bool is_engine_order_tag(const std::optional<std::string>& tag);
bool is_engine_order_tag(std::string_view tag);
inline bool is_engine_order_tag(const std::string& tag) {
  return is_engine_order_tag(std::string_view(tag));
}

}  // namespace zolt::engine
