#pragma once
// How stored columns read back.
#include <cstdint>
#include <zolt/core/time.hpp>

namespace zolt::store {

// A stored time in UTC milliseconds; one whose date lies outside the calendar range reads as
// 1970-01-01T00:00:00Z rather than failing.
constexpr UtcTime time_from_ms(std::int64_t ms) { return time_from_utc_ms(ms); }

}  // namespace zolt::store
