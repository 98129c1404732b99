#include <sqlite3.h>

#include <zolt/core/json_text.hpp>
#include <zolt/core/unicode_space.hpp>
#include <zolt/store/symbol_map.hpp>

#include "row_decoding.hpp"
#include "symbol_map_sql.hpp"
#include "write_transaction.hpp"

namespace zolt::store {
namespace {

constexpr std::string_view kDelete =
    "DELETE FROM symbol_map WHERE strategy_id IS ? AND source_symbol = ?";
constexpr std::string_view kInsert =
    "INSERT INTO symbol_map (strategy_id, source_symbol, rule, exchange, tradingsymbol) VALUES "
    "(?, ?, ?, ?, ?)";
constexpr std::string_view kSelectAll =
    "SELECT id, strategy_id, source_symbol, rule, exchange, tradingsymbol FROM symbol_map\n"
    "ORDER BY source_symbol";

StoreResult<SymbolMapping> symbol_mapping_from_row(const sql::Row& row) {
  rows::RowReader r(row);
  SymbolMapping mapping;
  mapping.id = r.integer("id");
  mapping.strategy_id = r.optional_text("strategy_id");
  mapping.source_symbol = r.text("source_symbol");
  mapping.rule = r.enumeration<SymbolRule>("rule");
  mapping.exchange = r.take(parse_stored_exchange(r.text("exchange")));
  mapping.tradingsymbol = r.text("tradingsymbol");
  return r.finish(std::move(mapping));
}

StoreResult<std::vector<SymbolMapping>> load_all(sql::Connection& connection) {
  return rows::decode_all(connection, kSelectAll, symbol_mapping_from_row);
}

}  // namespace

json::JsonResult<SymbolMapping> decode_json(json::Node value, std::type_identity<SymbolMapping>) {
  auto r = value.object("struct SymbolMapping");
  if (!r) return std::unexpected(std::move(r.error()));
  auto id = r->optional<std::int64_t>("id");
  auto strategy_id = r->optional<std::string>("strategyId");
  auto source_symbol = r->required<std::string>("sourceSymbol");
  auto rule = r->required<SymbolRule>("rule");
  auto exchange = r->required<Exchange>("exchange");
  auto tradingsymbol = r->required<std::string>("tradingsymbol");
  return r->finish([&] {
    return SymbolMapping{*id, *strategy_id, *source_symbol, *rule, *exchange, *tradingsymbol};
  });
}

void to_json(nlohmann::json& json, const SymbolMapping& mapping) {
  const auto nullable = [](const auto& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
  };
  json = {{"id", nullable(mapping.id)},
          {"strategyId", nullable(mapping.strategy_id)},
          {"sourceSymbol", mapping.source_symbol},
          {"rule", json::enum_text(mapping.rule)},
          {"exchange", exchange_code_text(mapping.exchange)},
          {"tradingsymbol", mapping.tradingsymbol}};
}

std::string normalize_symbol(std::string_view symbol) {
  std::string text(trim_unicode_space(symbol));
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

namespace detail {

StoreResult<std::int64_t> replace_symbol_mapping(sql::Connection& connection,
                                                 const SymbolMapping& mapping) {
  const std::string source = normalize_symbol(mapping.source_symbol);
  auto removed = rows::execute(connection, kDelete, mapping.strategy_id, source);
  if (!removed) return std::unexpected(std::move(removed.error()));
  auto inserted =
      rows::execute(connection, kInsert, mapping.strategy_id, source, json::enum_text(mapping.rule),
                    exchange_code_text(mapping.exchange), normalize_symbol(mapping.tradingsymbol));
  if (!inserted) return std::unexpected(std::move(inserted.error()));
  return sqlite3_last_insert_rowid(connection.raw_handle());
}

}  // namespace detail

Task<StoreResult<std::int64_t>> store_symbol_mapping(Store store, SymbolMapping mapping) {
  auto save = [mapping = std::move(mapping)](sql::Connection& connection) {
    return detail::in_transaction(connection, detail::kBegin, [&](sql::Connection& c) {
      return detail::replace_symbol_mapping(c, mapping);
    });
  };
  co_return co_await store.pool().run(std::move(save));
}

Task<StoreResult<std::vector<SymbolMapping>>> load_symbol_maps(Store store) {
  co_return co_await store.pool().run(load_all);
}

Task<StoreResult<std::optional<SymbolMapping>>> lookup_symbol_map(Store store,
                                                                  std::string strategy_id,
                                                                  std::string symbol) {
  using Result = StoreResult<std::optional<SymbolMapping>>;
  auto mappings = co_await load_symbol_maps(std::move(store));
  if (!mappings) co_return Result(std::unexpect, std::move(mappings.error()));
  const std::string wanted = normalize_symbol(symbol);
  std::optional<SymbolMapping> pick;
  for (auto& mapping : *mappings) {
    if (mapping.source_symbol != wanted) continue;
    const bool own = mapping.strategy_id == strategy_id;
    if (!own && mapping.strategy_id) continue;
    // A global mapping never displaces the strategy's own.
    if (!own && pick && pick->strategy_id) continue;
    pick = std::move(mapping);
  }
  co_return pick;
}

}  // namespace zolt::store
