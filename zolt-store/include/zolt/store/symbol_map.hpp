#pragma once
// Symbol mappings: how a signal's source symbol (a chart symbol such as NIFTY1!) turns into the
// instrument to trade, for one strategy or for all of them.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include <zolt/core/json_reader.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/store.hpp>

namespace zolt::store {

// Fixed: trade `tradingsymbol` on `exchange`. NearestFuture: trade the future of the underlying
// named by `tradingsymbol` with the nearest expiry on `exchange`.
enum class SymbolRule { Fixed, NearestFuture };
constexpr auto json_enum_texts(std::type_identity<SymbolRule>) {
  using E = json::EnumText<SymbolRule>;
  return std::array{E{SymbolRule::Fixed, "fixed"}, E{SymbolRule::NearestFuture, "nearest_future"}};
}

struct SymbolMapping {
  std::optional<std::int64_t> id;          // none until stored
  std::optional<std::string> strategy_id;  // none: applies to every strategy
  std::string source_symbol;               // stored normalised
  SymbolRule rule = SymbolRule::Fixed;
  Exchange exchange = Exchange::NSE;
  std::string tradingsymbol;  // stored normalised

  friend bool operator==(const SymbolMapping&, const SymbolMapping&) = default;
};

// Members `id` and `strategyId` may be absent or null; `sourceSymbol`, `rule`, `exchange` (an
// exact upper-case code) and `tradingsymbol` are required.
json::JsonResult<SymbolMapping> decode_json(json::Node value, std::type_identity<SymbolMapping>);
// All six members, nones as null.
void to_json(nlohmann::json& json, const SymbolMapping& mapping);

// Unicode white space trimmed at both ends, ASCII letters upper-cased, all else unchanged.
std::string normalize_symbol(std::string_view symbol);

// Saves the mapping with normalised symbols in one transaction, replacing the stored mapping of
// the same strategy (or the global one) and source symbol, and gives the new row's id. The
// mapping's own id is not used.
Task<StoreResult<std::int64_t>> store_symbol_mapping(Store store, SymbolMapping mapping);

// Every mapping, by source symbol (byte order); the first row that does not decode fails the
// whole load.
Task<StoreResult<std::vector<SymbolMapping>>> load_symbol_maps(Store store);

// The mapping that applies to `symbol` (normalised, then matched exactly) in a signal for the
// strategy: the strategy's own beats a global one, and of two of the same kind the later in load
// order wins. Nothing when none applies.
Task<StoreResult<std::optional<SymbolMapping>>> lookup_symbol_map(Store store,
                                                                  std::string strategy_id,
                                                                  std::string symbol);

}  // namespace zolt::store
