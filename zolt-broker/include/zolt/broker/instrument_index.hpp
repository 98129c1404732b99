#pragma once
// The system's own trading symbol for every contract, whichever broker's master it came from:
// an InstrumentKey names the same contract at every broker, and the broker token kept beside it
// ties the contract to its broker.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <zolt/broker/instrument.hpp>
#include <zolt/core/decimal.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::broker {

// One row of a broker's instrument master as its adapter read it, before it has the system's
// trading symbol.
struct RawInstrument {
  Exchange exchange = Exchange::NSE;
  std::uint32_t broker_token = 0;
  // The underlying's name for futures and options; the instrument's own (perhaps ending in
  // "-EQ") for equities and indices.
  std::string name;
  InstrumentKind kind = InstrumentKind::Eq;
  std::optional<std::chrono::year_month_day> expiry;
  std::optional<Decimal> strike;
  std::uint32_t lot_size = 0;
  Decimal tick_size;
  std::optional<std::string> native;  // the adapter's own fields, carried through untouched
};

// The rows as Instruments, in row order. Trading symbols: an equity, or any row without expiry,
// is its upper-cased name without "-EQ" ("SBIN"); a future NAME YY MON FUT ("NIFTY25JANFUT"); an
// option expiring last in its month (among the same name's options on the same exchange) NAME YY
// MON STRIKE CE|PE ("NIFTY25JAN24000CE"), any other option NAME YY M DD STRIKE CE|PE, M being
// 1-9, O, N, D ("NIFTY2510923500.5PE"). A row whose symbol an earlier row on the same exchange
// already produced is dropped. A lot size of 0 becomes 1. Never fails.
std::vector<Instrument> index_instruments(std::vector<RawInstrument> rows);

}  // namespace zolt::broker
