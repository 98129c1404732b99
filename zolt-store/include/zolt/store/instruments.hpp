#pragma once
// Read-only look-ups over the brokers' instrument masters, and the replacement of one broker's
// master. The broker argument is a broker id text such as "kite".
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <zolt/broker/instrument.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/store.hpp>

namespace zolt::store {

// The contract of the broker's master with that key, or nothing.
Task<StoreResult<std::optional<broker::Instrument>>> find_instrument(Store store,
                                                                     std::string broker,
                                                                     InstrumentKey key);

// The futures and options of the underlying (its name upper-cased, ASCII letters only) that
// expire on or after `first_expiry`: by expiry, then numeric strike (none first), then kind.
Task<StoreResult<std::vector<broker::Instrument>>> list_derivative_contracts(
    Store store, std::string broker, Exchange exchange, std::string underlying,
    std::chrono::year_month_day first_expiry);

// The instruments matching build_instrument_search_filter(query), of one category when given
// ("indices", "stocks", "futures", "options", "commodities", "currency", "crypto"), ranked: exact
// matches of symbol or name first, then indices, stocks, futures, options, the rest; undated
// before dated, nearer expiry, strike, kind, shorter symbol, symbol. The limit is clamped to
// [1, 500].
Task<StoreResult<std::vector<broker::Instrument>>> search_instrument_table(
    Store store, std::string broker, std::string query, std::optional<std::string> category,
    std::int64_t limit);

// For the same filter, the number of matches per category that has any, without a limit.
Task<StoreResult<std::vector<std::pair<std::string, std::int64_t>>>> count_instrument_categories(
    Store store, std::string broker, std::string query);

// Replaces the broker's rows with `instruments` in one transaction (in batches of 500 rows), so
// readers see the old master or the new one, never a part; a failure rolls it all back.
Task<StoreResult<void>> replace_instruments(Store store, std::string broker,
                                            std::vector<broker::Instrument> instruments,
                                            std::chrono::year_month_day refreshed_on);

}  // namespace zolt::store
