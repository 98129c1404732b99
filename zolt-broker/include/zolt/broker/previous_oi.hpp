#pragma once
// The open interest of the last trading day before a given day, worked out from a session's own
// candle history: one daily request and, when that does not settle it, up to five one-minute
// requests, one after another.
#include <chrono>
#include <cstdint>
#include <optional>
#include <zolt/broker/broker_error.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::broker {

class BrokerSession;

// `session` must outlive the returned task (its own previous_oi awaits it).
Task<BrokerResult<std::optional<std::uint64_t>>> previous_oi_from_candles(
    BrokerSession& session, InstrumentKey key, std::chrono::year_month_day day);

}  // namespace zolt::broker
