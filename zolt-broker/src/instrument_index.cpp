#include <fmt/format.h>

#include <array>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <zolt/broker/instrument_index.hpp>
#include <zolt/core/unicode_space.hpp>

#include "ascii_case.hpp"

namespace zolt::broker {

namespace {

using std::chrono::year_month;
using std::chrono::year_month_day;

constexpr std::array<std::string_view, 12> kMonthAbbreviations = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::array<char, 12> kWeeklyMonthCodes = {'1', '2', '3', '4', '5', '6',
                                                    '7', '8', '9', 'O', 'N', 'D'};
constexpr std::string_view kEquitySuffix = "-EQ";

// The options of one underlying on one exchange expiring in one calendar month. The name is
// upper-cased but not trimmed, so "NIFTY " groups apart from "NIFTY".
struct ExpiryMonth {
  std::string name;
  Exchange exchange;
  year_month month;
  friend bool operator==(const ExpiryMonth&, const ExpiryMonth&) = default;
};

struct ExpiryMonthHash {
  std::size_t operator()(const ExpiryMonth& key) const noexcept {
    const auto month = static_cast<std::size_t>(static_cast<int>(key.month.year()) * 12 +
                                                static_cast<int>(unsigned{key.month.month()}));
    return std::hash<std::string>{}(key.name) ^
           (month * 8 + static_cast<std::size_t>(key.exchange)) * 0x9E3779B97F4A7C15ull;
  }
};

// The last option expiry of each month: an option expiring on it takes the monthly symbol.
using MonthlyExpiries = std::unordered_map<ExpiryMonth, year_month_day, ExpiryMonthHash>;

bool is_option(InstrumentKind kind) {
  return kind == InstrumentKind::Ce || kind == InstrumentKind::Pe;
}

std::string without_equity_suffix(std::string text) {
  if (text.ends_with(kEquitySuffix)) text.resize(text.size() - kEquitySuffix.size());
  return text;
}

MonthlyExpiries monthly_expiries(const std::vector<RawInstrument>& rows) {
  MonthlyExpiries last;
  for (const auto& row : rows) {
    if (!is_option(row.kind) || !row.expiry) continue;
    ExpiryMonth month{detail::ascii_upper(row.name), row.exchange,
                      row.expiry->year() / row.expiry->month()};
    auto [entry, added] = last.try_emplace(std::move(month), *row.expiry);
    if (!added && entry->second < *row.expiry) entry->second = *row.expiry;
  }
  return last;
}

// Whether the option expires last in its month; `group` holds its upper-cased name and exchange.
bool is_monthly(const MonthlyExpiries& last, ExpiryMonth& group, const RawInstrument& row) {
  if (!is_option(row.kind) || !row.expiry) return false;
  group.month = row.expiry->year() / row.expiry->month();
  const auto found = last.find(group);
  return found != last.end() && found->second == *row.expiry;
}

// Normalised, in plain notation, with a point only when a fraction remains; empty when absent.
std::string strike_text(const std::optional<Decimal>& strike) {
  return strike ? strike->normalize().text() : std::string();
}

std::string trading_symbol(const RawInstrument& row, std::string base, bool monthly) {
  if (row.kind == InstrumentKind::Eq || !row.expiry) return without_equity_suffix(std::move(base));
  const auto& expiry = *row.expiry;
  const int year = (static_cast<int>(expiry.year()) % 100 + 100) % 100;
  const auto month_index = unsigned{expiry.month()} - 1;
  const auto month = kMonthAbbreviations.at(month_index);
  if (row.kind == InstrumentKind::Fut) return fmt::format("{}{:02}{}FUT", base, year, month);
  const std::string_view right = row.kind == InstrumentKind::Ce ? "CE" : "PE";
  const auto strike = strike_text(row.strike);
  if (monthly) return fmt::format("{}{:02}{}{}{}", base, year, month, strike, right);
  return fmt::format("{}{:02}{}{:02}{}{}", base, year, kWeeklyMonthCodes.at(month_index),
                     unsigned{expiry.day()}, strike, right);
}

// The row's Instrument, or none when an earlier row already produced its key.
std::optional<Instrument> derive_instrument(RawInstrument&& row, const MonthlyExpiries& last,
                                            std::unordered_set<InstrumentKey>& produced) {
  ExpiryMonth group{detail::ascii_upper(row.name), row.exchange, {}};
  const bool monthly = is_monthly(last, group, row);
  InstrumentKey key{
      row.exchange,
      trading_symbol(row, detail::ascii_upper(trim_unicode_space(row.name)), monthly)};
  if (!produced.insert(key).second) return std::nullopt;
  return Instrument{std::move(key),
                    row.broker_token,
                    without_equity_suffix(std::move(group.name)),
                    row.kind,
                    row.expiry,
                    std::move(row.strike),
                    row.lot_size == 0 ? 1 : row.lot_size,
                    std::move(row.tick_size),
                    std::move(row.native)};
}

}  // namespace

std::vector<Instrument> index_instruments(std::vector<RawInstrument> rows) {
  const auto last = monthly_expiries(rows);
  std::unordered_set<InstrumentKey> produced;
  produced.reserve(rows.size());
  std::vector<Instrument> instruments;
  instruments.reserve(rows.size());
  for (auto& row : rows) {
    if (auto instrument = derive_instrument(std::move(row), last, produced)) {
      instruments.push_back(std::move(*instrument));
    }
  }
  return instruments;
}

}  // namespace zolt::broker
