#include <algorithm>
#include <array>
#include <string_view>
#include <zolt/paper/margin_estimate.hpp>

namespace zolt::paper {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool is_strike_char(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// The digits (and points) after a month name at the end of the symbol, without its CE/PE ending.
std::optional<Decimal> strike_from_symbol(std::string_view symbol) {
  std::size_t start = symbol.size();
  while (start > 0 && is_strike_char(symbol[start - 1])) --start;
  const auto run = symbol.substr(start);
  if (run.empty() || start < 3) return std::nullopt;
  const auto month = symbol.substr(start - 3, 3);
  if (std::find(kMonthNames.begin(), kMonthNames.end(), month) == kMonthNames.end()) {
    return std::nullopt;
  }
  auto parsed = Decimal::parse(run);
  if (!parsed) return std::nullopt;
  return *parsed;
}

Decimal percent_of(const Decimal& value, const Decimal& pct) { return value * (pct / 100); }

}  // namespace

Decimal paper_margin_estimate(const PaperAccount& account, const InstrumentKey& key,
                              Product product, Side side, std::uint32_t quantity, Decimal price,
                              std::optional<Decimal> strike) {
  const Decimal value = price * Decimal(quantity);
  const bool cash_segment = key.exchange == Exchange::NSE || key.exchange == Exchange::BSE;
  if (!cash_segment) {
    const std::string_view symbol = key.tradingsymbol;
    const Decimal& pct =
        key.exchange == Exchange::MCX ? account.mcx_margin_pct : account.fno_margin_pct;
    if (symbol.ends_with("FUT")) return percent_of(value, pct);
    if (symbol.ends_with("CE") || symbol.ends_with("PE")) {
      if (side == Side::Buy) return value;  // the premium paid
      const Decimal reference =
          strike ? *strike
                 : strike_from_symbol(symbol.substr(0, symbol.size() - 2)).value_or(price);
      return std::max(percent_of(reference * Decimal(quantity), pct), value);
    }
  }
  return product == Product::Mis ? percent_of(value, account.cash_margin_pct) : value;
}

}  // namespace zolt::paper
