#include <cmath>
#include <zolt/core/ist.hpp>
#include <zolt/engine/candle_buckets.hpp>
#include <zolt/engine/market_calendar_hours.hpp>

namespace zolt::engine {
namespace {

constexpr std::int64_t kDaySeconds = 86400;

std::int64_t floor_div(std::int64_t value, std::int64_t divisor) {
  const std::int64_t quotient = value / divisor;
  return quotient * divisor > value ? quotient - 1 : quotient;
}

// The start of the bucket a candle time falls in.
std::int64_t bucket_of(std::int64_t time, std::int64_t bucket_seconds,
                       const strategy::TimeOfDay& session_open) {
  const std::chrono::sys_seconds at{std::chrono::seconds{time}};
  const std::int64_t anchor = ist_epoch_seconds(ist_date(at), session_open);
  if (bucket_seconds >= kDaySeconds) return anchor;
  return anchor + bucket_seconds * floor_div(time - anchor, bucket_seconds);
}

void merge_into(broker::Candle& bucket, const broker::Candle& candle) {
  bucket.high = std::fmax(bucket.high, candle.high);
  bucket.low = std::fmin(bucket.low, candle.low);
  bucket.close = candle.close;
  bucket.volume += candle.volume;
  if (candle.oi) bucket.oi = candle.oi;
}

}  // namespace

std::vector<broker::Candle> resample_candles(std::span<const broker::Candle> candles,
                                             std::int64_t bucket_seconds, Exchange exchange) {
  const strategy::TimeOfDay session_open = trading_hours(exchange).open;
  std::vector<broker::Candle> buckets;
  for (const broker::Candle& candle : candles) {
    const std::int64_t bucket = bucket_of(candle.time, bucket_seconds, session_open);
    if (!buckets.empty() && buckets.back().time == bucket) {
      merge_into(buckets.back(), candle);
    } else {
      buckets.push_back(candle);
      buckets.back().time = bucket;
    }
  }
  return buckets;
}

}  // namespace zolt::engine
