#include <fmt/format.h>

#include <algorithm>
#include <span>
#include <zolt/core/json_reader.hpp>
#include <zolt/core/time.hpp>
#include <zolt/store/instrument_rows.hpp>
#include <zolt/store/instruments.hpp>

#include "row_decoding.hpp"
#include "write_transaction.hpp"

namespace zolt::store {
namespace {

constexpr std::int64_t kMostSearchRows = 500;
constexpr std::size_t kInsertBatch = 500;

const std::string& find_sql() {
  static const std::string sql = fmt::format(
      "SELECT {} FROM instrument WHERE broker = ? AND exchange = ? AND tradingsymbol = ?",
      kInstrumentColumns);
  return sql;
}

const std::string& derivatives_sql() {
  static const std::string sql = fmt::format(
      "SELECT {} FROM instrument "
      "WHERE broker = ? AND exchange = ? AND name = ? AND kind IN ('FUT', 'CE', 'PE') AND "
      "expiry >= ? "
      "ORDER BY expiry, CAST(strike AS REAL), kind",
      kInstrumentColumns);
  return sql;
}

std::string search_sql(const InstrumentFilter& condition, bool by_category) {
  return fmt::format(
      "SELECT {0} FROM instrument WHERE {1} {2} "
      "ORDER BY CASE WHEN tradingsymbol = ? OR UPPER(name) = ? THEN 0 ELSE 1 END, "
      "CASE {3} WHEN 'indices' THEN 0 WHEN 'stocks' THEN 1 WHEN 'futures' THEN 2 WHEN 'options' "
      "THEN 3 "
      "ELSE 4 END, "
      "expiry IS NOT NULL, expiry, CAST(strike AS REAL), kind, length(tradingsymbol), "
      "tradingsymbol "
      "LIMIT ?",
      kInstrumentColumns, condition.sql,
      by_category ? fmt::format("AND {} = ?", kInstrumentCategory) : std::string(),
      kInstrumentCategory);
}

std::string count_sql(const InstrumentFilter& condition) {
  return fmt::format(
      "SELECT {} AS category, COUNT(*) AS n FROM instrument WHERE {} GROUP BY "
      "category",
      kInstrumentCategory, condition.sql);
}

StoreResult<std::pair<std::string, std::int64_t>> category_count(const sql::Row& row) {
  return std::pair(row.get<std::string>("category"), row.get<std::int64_t>("n"));
}

std::string insert_sql(std::size_t rows) {
  std::string sql(
      "INSERT OR REPLACE INTO instrument (broker, exchange, tradingsymbol, broker_token, name, "
      "kind, expiry, strike, lot_size, tick_size, refreshed_on, native) VALUES ");
  for (std::size_t i = 0; i < rows; ++i) {
    if (i > 0) sql += ", ";
    sql += "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
  }
  return sql;
}

// The twelve values of one row, bound from parameter index + 1 on.
sql::SqlResult<void> bind_row(sql::Statement& statement, int& index, std::string_view broker,
                              const broker::Instrument& instrument, std::string_view day) {
  std::optional<std::string> expiry;
  if (instrument.expiry) expiry = format_date(*instrument.expiry);
  sql::SqlResult<void> bound;
  const auto next = [&](const auto& value) {
    if (bound) bound = statement.bind(++index, value);
  };
  next(broker);
  next(exchange_code_text(instrument.key.exchange));
  next(instrument.key.tradingsymbol);
  next(std::int64_t{instrument.broker_token});
  next(instrument.name);
  next(json::enum_text(instrument.kind));
  next(expiry);
  next(rows::decimal_text(instrument.strike));
  next(std::int64_t{instrument.lot_size});
  next(instrument.tick_size.text());
  next(day);
  next(instrument.native);
  return bound;
}

StoreResult<void> insert_batch(sql::Connection& connection, std::string_view broker,
                               std::span<const broker::Instrument> batch, std::string_view day) {
  auto statement = rows::stored(connection.prepare(insert_sql(batch.size())));
  if (!statement) return std::unexpected(std::move(statement.error()));
  int index = 0;
  for (const auto& instrument : batch) {
    auto bound = bind_row(*statement, index, broker, instrument, day);
    if (!bound) return std::unexpected(StoreError(std::move(bound.error())));
  }
  auto done = statement->step();
  if (!done) return std::unexpected(StoreError(std::move(done.error())));
  return {};
}

StoreResult<void> write_master(sql::Connection& connection, std::string_view broker,
                               std::span<const broker::Instrument> instruments,
                               std::string_view day) {
  auto cleared = rows::execute(connection, "DELETE FROM instrument WHERE broker = ?", broker);
  if (!cleared) return cleared;
  for (std::size_t start = 0; start < instruments.size(); start += kInsertBatch) {
    const auto batch =
        instruments.subspan(start, std::min(kInsertBatch, instruments.size() - start));
    if (auto inserted = insert_batch(connection, broker, batch, day); !inserted) return inserted;
  }
  return {};
}

}  // namespace

Task<StoreResult<std::optional<broker::Instrument>>> find_instrument(Store store,
                                                                     std::string broker,
                                                                     InstrumentKey key) {
  auto query = [broker = std::move(broker), key = std::move(key)](sql::Connection& connection) {
    return rows::decode_first(connection, find_sql(), instrument_from_row, broker,
                              exchange_code_text(key.exchange), key.tradingsymbol);
  };
  co_return co_await store.pool().run(std::move(query));
}

Task<StoreResult<std::vector<broker::Instrument>>> list_derivative_contracts(
    Store store, std::string broker, Exchange exchange, std::string underlying,
    std::chrono::year_month_day first_expiry) {
  auto query = [broker = std::move(broker), exchange,
                name = rows::ascii_upper(std::move(underlying)),
                first = format_date(first_expiry)](sql::Connection& connection) {
    return rows::decode_all(connection, derivatives_sql(), instrument_from_row, broker,
                            exchange_code_text(exchange), name, first);
  };
  co_return co_await store.pool().run(std::move(query));
}

Task<StoreResult<std::vector<broker::Instrument>>> search_instrument_table(
    Store store, std::string broker, std::string query, std::optional<std::string> category,
    std::int64_t limit) {
  auto search = [condition = instrument_search_condition(broker, query),
                 exact = instrument_search_exact_text(query), category = std::move(category),
                 limit = rows::clamp_limit(limit, kMostSearchRows)](sql::Connection& connection) {
    const auto sql = search_sql(condition, category.has_value());
    const rows::TextBinds condition_binds{condition.binds};
    if (category) {
      return rows::decode_all(connection, sql, instrument_from_row, condition_binds, *category,
                              exact, exact, limit);
    }
    return rows::decode_all(connection, sql, instrument_from_row, condition_binds, exact, exact,
                            limit);
  };
  co_return co_await store.pool().run(std::move(search));
}

Task<StoreResult<std::vector<std::pair<std::string, std::int64_t>>>> count_instrument_categories(
    Store store, std::string broker, std::string query) {
  auto count = [condition = instrument_search_condition(broker, query)](sql::Connection& connection) {
    return rows::decode_all(connection, count_sql(condition), category_count,
                            rows::TextBinds{condition.binds});
  };
  co_return co_await store.pool().run(std::move(count));
}

Task<StoreResult<void>> replace_instruments(Store store, std::string broker,
                                            std::vector<broker::Instrument> instruments,
                                            std::chrono::year_month_day refreshed_on) {
  auto replace = [broker = std::move(broker), instruments = std::move(instruments),
                  day = format_date(refreshed_on)](sql::Connection& connection) {
    return detail::in_transaction(connection, detail::kBegin, [&](sql::Connection& c) {
      return write_master(c, broker, instruments, day);
    });
  };
  co_return co_await store.pool().run(std::move(replace));
}

}  // namespace zolt::store
