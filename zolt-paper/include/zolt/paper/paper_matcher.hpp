#pragma once
// The background task that fills working paper orders as prices move: every price tick of the
// market cache goes through the paper fill step.
#include <boost/asio/any_io_executor.hpp>
#include <memory>
#include <zolt/broker/price_tick.hpp>
#include <zolt/core/broadcast.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/watch.hpp>
#include <zolt/paper/paper_broker.hpp>

namespace zolt::paper {

inline constexpr std::string_view kPaperLogTarget = "zolt_paper";

// Ends when `stop` changes or closes, or the tick channel closes. Ticks a lagging receiver
// missed are logged as skipped and never replayed; one tick is handled fully before the next.
Task<void> paper_matcher(std::shared_ptr<PaperBroker> broker,
                         Broadcast<broker::PriceTick>::Receiver ticks, Watch<bool>::Receiver stop);
// Subscribes to the broker's market cache at once (earlier ticks are never seen) and starts
// paper_matcher on `executor`.
void spawn_paper_matcher(std::shared_ptr<PaperBroker> broker, Watch<bool>::Receiver stop,
                         boost::asio::any_io_executor executor);

}  // namespace zolt::paper
