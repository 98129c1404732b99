#pragma once
// Candles out of a broker's JSON candle rows, read leniently: a row that cannot be used is left
// out, never a reason to fail the whole answer.
#include <nlohmann/json.hpp>
#include <span>
#include <vector>
#include <zolt/broker/candle.hpp>

namespace zolt::broker {

// Each row an array [time, open, high, low, close, volume?, oi?]: the time as a broker
// timestamp (epoch seconds or milliseconds, or a date-time text, India time without an offset);
// prices and counts as JSON numbers or numeric texts. A row without a time, with fewer than five
// elements, an unreadable price or a close not above zero is skipped. Volume is 0 and oi absent
// when missing or unreadable (oi also when not above zero). With `daily` each bar stands at
// 09:15:00 India time of its date. The result is in strictly ascending time; of rows sharing a
// time the first one in the input wins.
std::vector<Candle> parse_candle_rows(std::span<const nlohmann::json> rows, bool daily);

}  // namespace zolt::broker
