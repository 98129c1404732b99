// Alerts through the engine: from the alert queue's non-blocking send to a strategy worker
// picking each one up. The engine's tasks run on a multi-threaded runtime as in the program, over
// an encrypted, migrated store.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <zolt/broker/market_cache.hpp>
#include <zolt/core/channel.hpp>
#include <zolt/core/clock.hpp>
#include <zolt/core/runtime.hpp>
#include <zolt/core/secret.hpp>
#include <zolt/core/watch.hpp>
#include <zolt/engine/engine_tasks.hpp>
#include <zolt/engine/trader.hpp>
#include <zolt/paper/paper_broker.hpp>
#include <zolt/store/store.hpp>
#include <zolt/testkit/temp_dir.hpp>

namespace {

namespace engine = zolt::engine;

constexpr const char* kKey = "7d3f0a1c5b9e2d4f6a8c0e1b3d5f7a9c2e4b6d8f0a1c3e5b7d9f1a3c5e7b9d0f";
constexpr auto kPickUpLimit = std::chrono::seconds(10);  // a refused alert is never picked up

// The signals the strategy workers have picked up; the bench thread waits for a total.
class PickUps {
 public:
  void add() {
    bool reached = false;
    {
      std::lock_guard lock(mutex_);
      reached = ++count_ == awaited_;
    }
    if (reached) changed_.notify_one();
  }

  // False when fewer than `total` are picked up within the limit.
  bool wait_for(std::int64_t total) {
    std::unique_lock lock(mutex_);
    awaited_ = total;
    return changed_.wait_for(lock, kPickUpLimit, [&] { return count_ >= total; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t count_ = 0;
  std::int64_t awaited_ = -1;
};

zolt::Task<void> pick_up(PickUps* pick_ups) {
  pick_ups->add();
  co_return;
}

// An engine over a fresh store with its tasks spawned; the signal handling counts.
class RunningEngine {
 public:
  RunningEngine() {
    auto opened = zolt::block_on(runtime_.executor(),
                                 zolt::store::open_store(folder_ / "zolt.db", zolt::Secret(kKey)));
    if (!opened) throw std::runtime_error(opened.error().text());
    store_.emplace(std::move(*opened));
    auto [paper_sender, paper_receiver] = zolt::unbounded_channel<zolt::paper::PaperReport>();
    paper_reports_.emplace(std::move(paper_receiver));
    auto paper = std::make_shared<zolt::paper::PaperBroker>(cache_, std::move(paper_sender));
    trader_ = engine::engine_new(runtime_.executor(), zolt::system_clock(), *store_, cache_,
                                 std::make_shared<engine::MarketCalendar>(), std::move(paper), {});
    trader_->hooks.handle_queued_signal = [this](engine::TraderPtr, engine::QueuedSignal,
                                                 std::optional<std::string>) {
      return pick_up(&pick_ups);
    };
    auto [alert_sender, alert_receiver] = engine::alert_queue();
    alerts.emplace(std::move(alert_sender));
    auto [update_sender, update_receiver] = zolt::unbounded_channel<engine::OrderUpdate>();
    updates_.emplace(std::move(update_sender));
    tasks_ = engine::spawn_engine_tasks(trader_, std::move(alert_receiver),
                                        std::move(update_receiver), shutdown_.subscribe());
  }

  ~RunningEngine() {
    shutdown_.send(true);
    const auto give_up = std::chrono::steady_clock::now() + kPickUpLimit;
    while (std::chrono::steady_clock::now() < give_up &&
           !std::ranges::all_of(tasks_, [](const auto& task) { return task.finished(); })) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    trader_.reset();
    zolt::block_on(runtime_.executor(), zolt::store::store_close(*store_));
  }
  RunningEngine(const RunningEngine&) = delete;
  RunningEngine& operator=(const RunningEngine&) = delete;

  std::optional<zolt::BoundedSender<engine::QueuedSignal>> alerts;
  PickUps pick_ups;

 private:
  zolt::testkit::TempDir folder_;
  // The program's runtime, with as many threads.
  zolt::Runtime runtime_{zolt::runtime_thread_count(std::thread::hardware_concurrency())};
  std::optional<zolt::store::Store> store_;
  std::shared_ptr<zolt::broker::MarketCache> cache_ = zolt::broker::market_cache_new();
  std::optional<zolt::ChannelReceiver<zolt::paper::PaperReport>> paper_reports_;
  engine::TraderPtr trader_;
  std::optional<zolt::UnboundedSender<engine::OrderUpdate>> updates_;
  zolt::Watch<bool> shutdown_{false};
  std::vector<engine::JoinHandle> tasks_;
};

// Sends `batch` alerts round the strategies and waits until the workers have picked all of them
// up; false, with the bench skipped, when one is refused or never arrives.
bool send_batch(benchmark::State& state, RunningEngine& engine,
                const std::vector<std::string>& strategies, std::int64_t batch,
                std::int64_t& sent) {
  for (std::int64_t i = 0; i < batch; ++i, ++sent) {
    engine::QueuedSignal signal;
    signal.strategy_id = strategies[static_cast<std::size_t>(sent) % strategies.size()];
    signal.alert_id = sent + 1;
    signal.received_at = zolt::system_clock().now();
    if (!engine.alerts->try_send(std::move(signal))) {
      state.SkipWithError("the alert queue refused an alert");
      return false;
    }
  }
  if (engine.pick_ups.wait_for(sent)) return true;
  state.SkipWithError("an alert was refused as busy or never reached its worker");
  return false;
}

// Batches fill the alert queue or every strategy's queue at most, so none is refused.
void BM_EngineAlertsToWorkers(benchmark::State& state) {
  std::vector<std::string> strategies;
  for (std::int64_t i = 0; i < state.range(0); ++i) strategies.push_back(fmt::format("S{}", i));
  const auto batch = static_cast<std::int64_t>(
      std::min(engine::kAlertQueueCapacity, engine::kStrategyQueueCapacity * strategies.size()));
  RunningEngine engine;
  std::int64_t sent = 0;
  if (!send_batch(state, engine, strategies, batch, sent)) return;  // every worker started
  const std::int64_t before = sent;
  for (auto _ : state) {
    if (!send_batch(state, engine, strategies, batch, sent)) break;
  }
  state.SetItemsProcessed(sent - before);
}
BENCHMARK(BM_EngineAlertsToWorkers)->Arg(1)->Arg(8)->Arg(64)->UseRealTime();

}  // namespace
