#pragma once
// Instrument rows: the decoding of a row, the search categories, and the condition that turns
// the text typed into a symbol search box into SQL.
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <zolt/broker/instrument.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/sql/statement.hpp>

namespace zolt::store {

// The columns every instrument query selects, in the order instrument_from_row reads them.
inline constexpr std::string_view kInstrumentColumns =
    "exchange, tradingsymbol, broker_token, name, kind, expiry, strike, lot_size, tick_size, "
    "native";

// The search category of an instrument row: the first matching branch wins.
inline constexpr std::string_view kInstrumentCategory =
    "CASE WHEN exchange = 'MCX' THEN 'commodities' WHEN exchange IN ('CDS', 'BCD') THEN "
    "'currency' WHEN exchange = 'DELTA' THEN 'crypto' WHEN kind IN ('CE', 'PE') THEN 'options' "
    "WHEN kind = 'FUT' THEN 'futures' WHEN instr(tradingsymbol, ' ') > 0 OR CAST(tick_size AS "
    "REAL) = 0 OR tradingsymbol IN ('SENSEX', 'BANKEX', 'SENSEX50')      THEN 'indices' ELSE "
    "'stocks' END";

// What a stored expiry that is not a calendar date is refused with.
inline constexpr std::string_view kNotADate = "invalid date, expected YYYY-MM-DD";

// The `exchange` (any ASCII letter case, else Corrupt "bad value ...") and `tradingsymbol`
// columns of a row.
StoreResult<InstrumentKey> instrument_key_from_row(const sql::Row& row);

// A row of the kInstrumentColumns. Broker token and lot size are the low 32 bits of the stored
// integers; kind is exactly EQ, FUT, CE or PE; expiry NULL or YYYY-MM-DD; strike NULL or a
// decimal; tick size a decimal. The first column that does not decode is the Corrupt error.
StoreResult<broker::Instrument> instrument_from_row(const sql::Row& row);

// A condition to join into a WHERE clause with AND, and the texts bound to its placeholders in
// order (as many as there are "?" in `sql`).
struct InstrumentFilter {
  std::string sql;
  std::vector<std::string> binds;

  friend bool operator==(const InstrumentFilter&, const InstrumentFilter&) = default;
};

// The query trimmed of Unicode white space, ASCII letters upper-cased and every "%" and "_"
// removed (T) matches the trading symbol or the upper-cased name as a prefix. With two or more
// words, an instrument matching every word matches too: CE/CALL/CALLS, PE/PUT/PUTS and
// FUT/FUTURE/FUTURES require that kind, a number requires that strike, and any other word must
// prefix the symbol or name as the first word and occur in the symbol later. Never fails.
InstrumentFilter build_instrument_search_filter(std::string_view query);

// The text every match of the query starts its symbol or upper-cased name with: the whole text,
// or its first word when it has several. None when that word is a kind or a strike, or the text
// is empty: any row may match then.
std::optional<std::string> instrument_search_prefix(std::string_view query);

// The WHERE condition of a broker's symbol search, with its binds (the broker first): the typed
// text's filter, over the rows the upper-cased symbol and name indexes give when every match
// starts with one text.
InstrumentFilter instrument_search_condition(std::string_view broker, std::string_view query);

// The query as the search ranks exact matches by: trimmed of Unicode white space and ASCII
// letters upper-cased, wildcards kept.
std::string instrument_search_exact_text(std::string_view query);

}  // namespace zolt::store
