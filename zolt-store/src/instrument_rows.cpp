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
// The kind a category word of a query asks for, as its condition.
std::optional<std::string_view> kind_condition(std::string_view word) {
  if (word == "CE" || word == "CALL" || word == "CALLS") return "kind = 'CE'";
  if (word == "PE" || word == "PUT" || word == "PUTS") return "kind = 'PE'";
  if (word == "FUT" || word == "FUTURE" || word == "FUTURES") return "kind = 'FUT'";
  return std::nullopt;
}

std::string_view word_condition(std::string_view word, bool first,
                                std::vector<std::string>& binds) {
  if (const auto kind = kind_condition(word)) return *kind;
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

// Rows whose upper-cased symbol or name starts with a text. Binds: broker, text, text, broker,
// text, text. Bytes compare as unsigned and UTF-8 never holds 0xFF, so [text, text + 0xFF) holds
// exactly the texts that start with it.
constexpr std::string_view kPrefixCandidates =
    "rowid IN (SELECT rowid FROM instrument WHERE broker = ? AND UPPER(tradingsymbol) >= ? AND "
    "UPPER(tradingsymbol) < ? || CAST(X'FF' AS TEXT) UNION ALL SELECT rowid FROM instrument WHERE "
    "broker = ? AND UPPER(name) >= ? AND UPPER(name) < ? || CAST(X'FF' AS TEXT))";

// The query without SQL wildcards: what the filter matches.
std::string search_text(std::string_view query) {
  std::string cleaned = instrument_search_exact_text(query);
  std::erase_if(cleaned, [](char c) { return c == '%' || c == '_'; });
  return cleaned;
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
  const std::string cleaned = search_text(query);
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

std::optional<std::string> instrument_search_prefix(std::string_view query) {
  std::string cleaned = search_text(query);
  const auto words = split_unicode_space(cleaned);
  if (words.size() < 2) {
    if (cleaned.empty()) return std::nullopt;
    return cleaned;
  }
  const auto first = words.front();
  if (kind_condition(first) || reads_as_number(first)) return std::nullopt;
  return std::string(first);
}

InstrumentFilter instrument_search_condition(std::string_view broker, std::string_view query) {
  const std::string owner(broker);
  auto filter = build_instrument_search_filter(query);
  std::vector<std::string> binds{owner};
  const auto prefix = instrument_search_prefix(query);
  if (!prefix) {
    binds.insert(binds.end(), filter.binds.begin(), filter.binds.end());
    return {fmt::format("broker = ? AND {}", filter.sql), std::move(binds)};
  }
  binds.insert(binds.end(), {owner, *prefix, *prefix, owner, *prefix, *prefix});
  binds.insert(binds.end(), filter.binds.begin(), filter.binds.end());
  // The outer broker test stays off the indexes, so that the candidates drive the search.
  return {fmt::format("+broker = ? AND {} AND {}", kPrefixCandidates, filter.sql),
          std::move(binds)};
}

std::string instrument_search_exact_text(std::string_view query) {
  return rows::ascii_upper(trim_unicode_space(query));
}

}  // namespace zolt::store
