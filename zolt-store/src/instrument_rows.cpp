#include <fmt/format.h>

#include <string>
#include <vector>
#include <zolt/core/time.hpp>
#include <zolt/core/unicode_space.hpp>
#include <zolt/store/instrument_rows.hpp>

#include "row_decoding.hpp"

namespace zolt::store {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The floating-point syntax: a sign, digits with an optional point and fraction (at least one
// digit in all), an optional exponent; or inf, infinity, nan in any case.
bool reads_as_number(std::string_view word) {
  if (!word.empty() && (word.front() == '+' || word.front() == '-')) word.remove_prefix(1);
  const auto upper = rows::ascii_upper(word);
  if (upper == "INF" || upper == "INFINITY" || upper == "NAN") return true;
  std::size_t i = 0;
  std::size_t digits = 0;
  for (; i < word.size() && is_digit(word[i]); ++i) ++digits;
  if (i < word.size() && word[i] == '.') {
    for (++i; i < word.size() && is_digit(word[i]); ++i) ++digits;
  }
  if (digits == 0) return false;
  if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
    ++i;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    const auto exponent_start = i;
    for (; i < word.size() && is_digit(word[i]); ++i) {
    }
    if (i == exponent_start) return false;
  }
  return i == word.size();
}

constexpr std::string_view kPrefixCondition = "(tradingsymbol LIKE ? OR UPPER(name) LIKE ?)";

// The condition of one word of a query of several words.
std::string_view word_condition(std::string_view word, bool first,
                                std::vector<std::string>& binds) {
  if (word == "CE" || word == "CALL" || word == "CALLS") return "kind = 'CE'";
  if (word == "PE" || word == "PUT" || word == "PUTS") return "kind = 'PE'";
  if (word == "FUT" || word == "FUTURE" || word == "FUTURES") return "kind = 'FUT'";
  if (reads_as_number(word)) {
    binds.emplace_back(word);
    return "CAST(strike AS REAL) = CAST(? AS REAL)";
  }
  if (first) {
    binds.push_back(fmt::format("{}%", word));
    binds.push_back(fmt::format("{}%", word));
    return kPrefixCondition;
  }
  binds.push_back(fmt::format("%{}%", word));
  return "tradingsymbol LIKE ?";
}

}  // namespace

StoreResult<InstrumentKey> instrument_key_from_row(const sql::Row& row) {
  auto exchange = parse_stored_exchange(row.get<std::string>("exchange"));
  if (!exchange) return StoreResult<InstrumentKey>(std::unexpect, std::move(exchange.error()));
  return InstrumentKey{*exchange, row.get<std::string>("tradingsymbol")};
}

StoreResult<broker::Instrument> instrument_from_row(const sql::Row& row) {
  rows::RowReader read(row);
  broker::Instrument instrument;
  instrument.key = read.key();
  instrument.broker_token = read.low_u32("broker_token");
  instrument.name = read.text("name");
  instrument.kind = read.enumeration<InstrumentKind>("kind");
  if (const auto expiry = read.optional_text("expiry")) {
    instrument.expiry = parse_date(*expiry);
    if (!instrument.expiry) {
      read.fail(bad_value(*expiry, kNotADate));
    }
  }
  instrument.strike = read.optional_decimal("strike");
  instrument.lot_size = read.low_u32("lot_size");
  instrument.tick_size = read.decimal("tick_size");
  instrument.native = read.optional_text("native");
  return read.finish(std::move(instrument));
}

InstrumentFilter build_instrument_search_filter(std::string_view query) {
  std::string cleaned = instrument_search_exact_text(query);
  std::erase_if(cleaned, [](char c) { return c == '%' || c == '_'; });
  InstrumentFilter filter{std::string(kPrefixCondition),
                          {fmt::format("{}%", cleaned), fmt::format("{}%", cleaned)}};
  const auto all = split_unicode_space(cleaned);
  if (all.size() < 2) return filter;
  std::vector<std::string_view> conditions;
  for (std::size_t i = 0; i < all.size(); ++i) {
    conditions.push_back(word_condition(all[i], i == 0, filter.binds));
  }
  filter.sql = fmt::format("({} OR ({}))", kPrefixCondition, fmt::join(conditions, " AND "));
  return filter;
}

std::string instrument_search_exact_text(std::string_view query) {
  return rows::ascii_upper(trim_unicode_space(query));
}

}  // namespace zolt::store
