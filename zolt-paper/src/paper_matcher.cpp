#include <boost/asio/experimental/awaitable_operators.hpp>
#include <chrono>
#include <variant>
#include <zolt/log/log.hpp>
#include <zolt/paper/paper_matcher.hpp>

namespace zolt::paper {

Task<void> paper_matcher(std::shared_ptr<PaperBroker> broker,
                         Broadcast<broker::PriceTick>::Receiver ticks, Watch<bool>::Receiver stop) {
  using namespace boost::asio::experimental::awaitable_operators;
  for (;;) {
    // Whichever comes first; a receive cut short by the stop signal loses no tick.
    auto next_tick = ticks.recv();
    auto stopping = stop.changed();
    auto either = std::move(next_tick) || std::move(stopping);
    auto first = co_await std::move(either);
    if (first.index() == 1) co_return;  // the signal changed or its sender is gone
    auto& received = std::get<0>(first);
    if (!received) {
      if (std::holds_alternative<BroadcastClosed>(received.error())) co_return;
      log::warn(kPaperLogTarget, "paper matcher lagged behind price feed",
                log::kv("skipped", std::get<Lagged>(received.error()).missed));
      continue;
    }
    const auto& tick = *received;
    if (broker->tick_size_wanted(tick.key)) co_await broker->ensure_tick_size(tick.key);
    broker->match_paper_orders(tick.key, tick.ltp, std::chrono::floor<Milliseconds>(tick.at),
                               false);
  }
}

void spawn_paper_matcher(std::shared_ptr<PaperBroker> broker, Watch<bool>::Receiver stop,
                         boost::asio::any_io_executor executor) {
  auto ticks = broker->market().ticks().subscribe();
  boost::asio::co_spawn(executor,
                        paper_matcher(std::move(broker), std::move(ticks), std::move(stop)),
                        boost::asio::detached);
}

}  // namespace zolt::paper
