#pragma once
// The identity of a position in the engine's per-position tables, and the (mode, id) pair that
// keys the kill set and the per-strategy peaks.
#include <cstddef>
#include <string>
#include <zolt/core/trading.hpp>
#include <zolt/store/position_rows.hpp>

namespace zolt::engine {

struct PositionKey {
  TradingMode mode = TradingMode::Paper;
  std::string strategy_id;  // empty for a position without a strategy
  Exchange exchange = Exchange::NSE;
  std::string tradingsymbol;
  Product product = Product::Mis;

  InstrumentKey instrument() const { return {exchange, tradingsymbol}; }
  friend bool operator==(const PositionKey&, const PositionKey&) = default;
};

PositionKey position_key_of(const store::Position& position);

// A trading mode with a strategy id or a scope text ("global" or a strategy id).
struct ModeScope {
  TradingMode mode = TradingMode::Paper;
  std::string scope;

  friend bool operator==(const ModeScope&, const ModeScope&) = default;
};

}  // namespace zolt::engine

template <>
struct std::hash<zolt::engine::PositionKey> {
  std::size_t operator()(const zolt::engine::PositionKey& key) const noexcept;
};

template <>
struct std::hash<zolt::engine::ModeScope> {
  std::size_t operator()(const zolt::engine::ModeScope& key) const noexcept;
};
