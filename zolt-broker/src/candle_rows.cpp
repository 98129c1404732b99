#include <algorithm>
#include <array>
#include <zolt/broker/broker_time.hpp>
#include <zolt/broker/candle_rows.hpp>
#include <zolt/core/ist.hpp>
#include <zolt/core/unicode_space.hpp>

#include "plain_float.hpp"

namespace zolt::broker {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::seconds kDailyBarTime = 9h + 15min;  // India time

// A JSON number, or a text holding one in plain notation with white space around it.
std::optional<double> row_number(const nlohmann::json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    return detail::parse_plain_float(trim_unicode_space(value.get_ref<const std::string&>()));
  }
  return std::nullopt;
}

// 09:15:00 India time of the instant's India date; none outside the calendar.
std::optional<std::int64_t> daily_bar_time(std::int64_t epoch_seconds) {
  const std::chrono::sys_seconds instant{std::chrono::seconds{epoch_seconds}};
  if (!in_calendar_range(instant)) return std::nullopt;
  return ist_local_to_epoch(ist_date(instant), kDailyBarTime);
}

std::optional<Candle> candle_of(const nlohmann::json& row, bool daily) {
  if (!row.is_array() || row.empty()) return std::nullopt;
  auto time = broker_timestamp_from_json(row[0]);
  if (time && daily) time = daily_bar_time(*time);
  if (!time || row.size() < 5) return std::nullopt;
  std::array<double, 4> prices{};  // open, high, low, close
  for (std::size_t i = 0; i < prices.size(); ++i) {
    const auto price = row_number(row[i + 1]);
    if (!price) return std::nullopt;
    prices[i] = *price;
  }
  if (!(prices[3] > 0)) return std::nullopt;  // NaN is not above zero either
  Candle candle{*time, prices[0], prices[1], prices[2], prices[3], 0, std::nullopt};
  if (row.size() > 5) candle.volume = row_number(row[5]).value_or(0);
  if (row.size() > 6) {
    if (const auto oi = row_number(row[6]); oi && *oi > 0) candle.oi = *oi;
  }
  return candle;
}

}  // namespace

std::vector<Candle> parse_candle_rows(std::span<const nlohmann::json> rows, bool daily) {
  std::vector<Candle> candles;
  candles.reserve(rows.size());
  for (const auto& row : rows) {
    if (auto candle = candle_of(row, daily)) candles.push_back(*candle);
  }
  std::ranges::stable_sort(candles, {}, &Candle::time);
  const auto repeats = std::ranges::unique(candles, {}, &Candle::time);
  candles.erase(repeats.begin(), repeats.end());
  return candles;
}

}  // namespace zolt::broker
