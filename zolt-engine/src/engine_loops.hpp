#pragma once
// The loops spawn_engine_tasks starts, one per file of their own.
#include <zolt/core/channel.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/watch.hpp>
#include <zolt/engine/queued_signal.hpp>
#include <zolt/engine/trader.hpp>

namespace zolt::engine {

// Routes each signal to its strategy's queue, starting the strategy's worker on its first
// signal, and refuses a signal whose strategy queue is full.
Task<void> alert_intake(TraderPtr trader, ChannelReceiver<QueuedSignal> alerts,
                        Watch<bool>::Receiver shutdown);

}  // namespace zolt::engine
