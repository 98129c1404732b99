#include <algorithm>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/this_coro.hpp>
#include <chrono>
#include <zolt/core/timeout.hpp>
#include <zolt/log/filter.hpp>
#include <zolt/log/log.hpp>
#include <zolt/store/sql/pool.hpp>

#include "pool_state.hpp"

namespace zolt::store::sql {
namespace {

constexpr std::string_view kSlowHandOut = "slow database connection hand-out";

}  // namespace

PooledConnection::PooledConnection(std::shared_ptr<PoolState> pool,
                                   std::unique_ptr<ConnectionWorker> worker,
                                   Semaphore::Permit permit)
    : pool_(std::move(pool)), worker_(std::move(worker)), permit_(std::move(permit)) {}

PooledConnection::~PooledConnection() {
  if (worker_) pool_->give_back(std::move(worker_));
}

PoolState::PoolState(ConnectOptions connect_options, PoolOptions options, Clock& clock,
                     boost::asio::any_io_executor executor)
    : connect_options_(std::move(connect_options)),
      options_(options),
      clock_(clock),
      executor_(std::move(executor)),
      permits_(options.max_connections) {}

PoolState::~PoolState() = default;

Task<SqlResult<PooledConnection>> PoolState::acquire() {
  const auto started = clock_.steady_now();
  if (is_closed()) co_return std::unexpected(SqlError::pool_closed());
  auto permit = co_await with_timeout(permits_.acquire(), options_.acquire_timeout, clock_);
  if (!permit) co_return std::unexpected(SqlError::pool_timed_out());
  auto connection = co_await hand_out(std::move(*permit));
  const std::chrono::duration<double> waited = clock_.steady_now() - started;
  if (connection && waited >= options_.slow_acquire) {
    log::warn(log::kSqlTarget, kSlowHandOut, log::kv("elapsed_secs", waited.count()));
  }
  co_return connection;
}

Task<SqlResult<PooledConnection>> PoolState::hand_out(Semaphore::Permit permit) {
  auto self = shared_from_this();
  for (;;) {
    std::unique_ptr<ConnectionWorker> worker;
    bool closed = false;
    {
      std::lock_guard lock(mutex_);
      closed = closed_;
      if (!closed && !idle_.empty()) {
        worker = std::move(idle_.back());
        idle_.pop_back();
        idle_count_.store(static_cast<std::uint32_t>(idle_.size()), std::memory_order_relaxed);
      }
    }
    if (closed) co_return std::unexpected(SqlError::pool_closed());
    if (!worker) break;
    // A connection that is closed here is closed before its replacement opens.
    if (expired(*worker, clock_.steady_now())) {
      co_await close_connection(self, std::move(worker));
      continue;
    }
    // Held as a handed-out connection already, so a caller cancelled during the test gives it
    // back like any other.
    PooledConnection candidate(self, std::move(worker), std::move(permit));
    auto outside_transaction = [](Connection& c) { return !c.in_transaction(); };
    const bool healthy = co_await candidate.run(outside_transaction);
    if (healthy) co_return std::move(candidate);
    permit = std::move(candidate.permit_);
    co_await close_connection(self, std::move(candidate.worker_));
  }
  auto worker = co_await open_connection();
  if (!worker) co_return std::unexpected(worker.error());
  co_return PooledConnection(self, std::move(*worker), std::move(permit));
}

Task<SqlResult<std::unique_ptr<ConnectionWorker>>> PoolState::open_connection() {
  // Counted from the start, so that close() also waits for a connection still being opened.
  count_open(+1);
  OpenCount counted(*this);
  auto worker = std::make_unique<ConnectionWorker>(clock_.steady_now());
  auto opened = co_await worker->open(connect_options_);
  if (!opened) co_return std::unexpected(opened.error());
  counted.keep();
  co_return std::move(worker);
}

void PoolState::give_back(std::unique_ptr<ConnectionWorker> worker) {
  const auto now = clock_.steady_now();
  {
    std::lock_guard lock(mutex_);
    if (!closed_ && now - worker->created() < options_.max_lifetime) {
      worker->mark_used(now);
      idle_.push_back(std::move(worker));
      idle_count_.store(static_cast<std::uint32_t>(idle_.size()), std::memory_order_relaxed);
      return;
    }
  }
  retire(std::move(worker));
}

Task<void> PoolState::close() {
  auto self = shared_from_this();
  std::vector<std::unique_ptr<ConnectionWorker>> idle;
  bool first = false;
  {
    std::lock_guard lock(mutex_);
    if (!closed_) {
      closed_ = first = true;
      idle.swap(idle_);
      idle_count_.store(0, std::memory_order_relaxed);
    }
  }
  if (first) {
    stopping_.send(true);
    // Each waiter is woken with a permit, finds the pool closed and passes the permit on.
    permits_.release(options_.max_connections);
    for (auto& worker : idle) retire(std::move(worker));
  }
  auto open = open_watch_.subscribe();
  while (open.get() > 0) co_await open.changed();
}

bool PoolState::is_closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

PoolCounters PoolState::counters() const {
  return {open_.load(std::memory_order_relaxed), idle_count_.load(std::memory_order_relaxed)};
}

void PoolState::start_reaper() {
  boost::asio::co_spawn(executor_, reap(weak_from_this(), stopping_.subscribe(), clock_),
                        boost::asio::detached);
}

Task<void> PoolState::reap(std::weak_ptr<PoolState> weak, Watch<bool>::Receiver stopping,
                           Clock& clock) {
  for (;;) {
    SteadyTime next;
    {
      auto self = weak.lock();
      if (!self) co_return;
      next = self->next_expiry();
    }
    const auto until = std::chrono::ceil<Milliseconds>(next - clock.steady_now());
    // Woken by close(), or by the state going away (the watch then closes): either way done.
    if (co_await with_timeout(stopping.changed(), std::max(until, Milliseconds(0)), clock)) {
      co_return;
    }
    if (auto self = weak.lock()) self->close_expired();
  }
}

SteadyTime PoolState::next_expiry() const {
  std::lock_guard lock(mutex_);
  SteadyTime next = clock_.steady_now() + options_.idle_timeout;
  for (const auto& worker : idle_) {
    next = std::min({next, worker->last_used() + options_.idle_timeout,
                     worker->created() + options_.max_lifetime});
  }
  return next;
}

void PoolState::close_expired() {
  const auto now = clock_.steady_now();
  std::vector<std::unique_ptr<ConnectionWorker>> expired_workers;
  {
    std::lock_guard lock(mutex_);
    auto kept = std::stable_partition(idle_.begin(), idle_.end(),
                                      [&](const auto& worker) { return !expired(*worker, now); });
    std::move(kept, idle_.end(), std::back_inserter(expired_workers));
    idle_.erase(kept, idle_.end());
    idle_count_.store(static_cast<std::uint32_t>(idle_.size()), std::memory_order_relaxed);
  }
  for (auto& worker : expired_workers) retire(std::move(worker));
}

bool PoolState::expired(const ConnectionWorker& worker, SteadyTime now) const {
  return now - worker.last_used() >= options_.idle_timeout ||
         now - worker.created() >= options_.max_lifetime;
}

void PoolState::retire(std::unique_ptr<ConnectionWorker> worker) {
  boost::asio::co_spawn(executor_, close_connection(shared_from_this(), std::move(worker)),
                        boost::asio::detached);
}

Task<void> PoolState::close_connection(std::shared_ptr<PoolState> self,
                                       std::unique_ptr<ConnectionWorker> worker) {
  OpenCount counted(*self);  // uncounted when gone, also when the caller is cancelled
  co_await worker->close();
}

void PoolState::count_open(int change) {
  std::lock_guard lock(mutex_);
  const auto open =
      static_cast<std::uint32_t>(static_cast<int>(open_.load(std::memory_order_relaxed)) + change);
  open_.store(open, std::memory_order_relaxed);
  open_watch_.send(open);
}

Task<SqlResult<Pool>> Pool::connect(ConnectOptions connect_options, PoolOptions options,
                                    Clock& clock) {
  auto executor = co_await boost::asio::this_coro::executor;
  auto state = std::make_shared<PoolState>(std::move(connect_options), options, clock, executor);
  {
    auto first = co_await state->acquire();
    if (!first) co_return std::unexpected(first.error());
  }
  state->start_reaper();
  co_return Pool(std::move(state));
}

Task<SqlResult<PooledConnection>> Pool::acquire() const {
  auto state = state_;
  co_return co_await state->acquire();
}

Task<void> Pool::close() const {
  auto state = state_;
  co_await state->close();
}

bool Pool::is_closed() const { return state_->is_closed(); }

PoolCounters Pool::counters() const { return state_->counters(); }

Clock& Pool::clock() const { return state_->clock(); }

}  // namespace zolt::store::sql
