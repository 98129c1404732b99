#pragma once
// The rows of earlier trading days that the day roll closes: positions last touched before the
// cutoff (00:00 IST of the new date) and broker orders placed before it.
#include <cstdint>
#include <zolt/core/task.hpp>
#include <zolt/core/time.hpp>
#include <zolt/store/error.hpp>
#include <zolt/store/store.hpp>

namespace zolt::store {

// In one transaction: deletes the flat positions last updated before the cutoff and starts every
// other such position's realised P&L again from 0, stamping it with the cutoff so that a second
// roll of the same date leaves it alone. On failure no position changes.
Task<StoreResult<void>> reset_earlier_positions(Store store, UtcTime cutoff);

// Marks every working broker order (both modes) placed before the cutoff as cancelled, expired,
// except on exchanges whose orders stay working across days. Gives the number of rows changed.
Task<StoreResult<std::int64_t>> expire_earlier_day_orders(Store store, UtcTime now, UtcTime cutoff);

}  // namespace zolt::store
