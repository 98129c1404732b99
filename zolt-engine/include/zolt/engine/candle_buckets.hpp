#pragma once
// Longer candles from shorter ones, in buckets anchored at the exchange's session open in IST:
// 15-minute NSE candles start at 09:15, 09:30 ..., not at 09:00 or midnight.
#include <cstdint>
#include <span>
#include <vector>
#include <zolt/broker/candle.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::engine {

// `candles` in ascending time order; `bucket_seconds` positive. A bucket length of a whole day
// or more gives one candle per IST date, stamped at that date's session open. A candle before
// the open falls into a bucket that starts before it. Only neighbouring candles merge: the
// open of the first, the highest high and lowest low (a NaN loses to a number), the close of
// the last, the summed volume and the latest open interest given.
std::vector<broker::Candle> resample_candles(std::span<const broker::Candle> candles,
                                             std::int64_t bucket_seconds, Exchange exchange);

}  // namespace zolt::engine
