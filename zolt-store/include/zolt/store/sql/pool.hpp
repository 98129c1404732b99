#pragma once
// The connection pool: a bounded set of connections, each served by its own worker thread,
// handed out first come first served.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <zolt/core/clock.hpp>
#include <zolt/core/semaphore.hpp>
#include <zolt/core/task.hpp>
#include <zolt/store/sql/connection.hpp>
#include <zolt/store/sql/error.hpp>
#include <zolt/store/sql/options.hpp>
#include <zolt/store/sql/worker.hpp>

namespace zolt::store::sql {

class PoolState;

// Read at any moment without a lock, without waiting and without taking a connection.
struct PoolCounters {
  std::uint32_t open = 0;  // open connections (and those being opened), idle and in use together
  std::uint32_t idle = 0;  // open connections that nobody holds
};

// A connection held by one caller; destroying it hands the connection back to the pool.
class PooledConnection {
 public:
  PooledConnection(std::shared_ptr<PoolState> pool, std::unique_ptr<ConnectionWorker> worker,
                   Semaphore::Permit permit);
  PooledConnection(PooledConnection&&) noexcept = default;
  PooledConnection& operator=(PooledConnection&&) = delete;
  ~PooledConnection();

  // Runs fn(connection) on the connection's worker thread and gives back its result. A
  // transaction that fn opens, fn also ends: a connection handed back inside a transaction
  // fails the pool's test and is closed.
  template <class Fn>
  Task<std::invoke_result_t<Fn&, Connection&>> run(Fn fn) {
    return worker_->run(std::move(fn));
  }

 private:
  friend class PoolState;

  std::shared_ptr<PoolState> pool_;
  std::unique_ptr<ConnectionWorker> worker_;
  Semaphore::Permit permit_;  // released after the worker is back, so the next waiter finds it
};

// A handle: copies share the pool. Timing (the acquire time-out, idle and age limits) runs on
// the injected clock, which must outlive the pool.
//
// A connection is tested before it is handed out (it must not be inside a transaction) and
// replaced when it fails the test; one idle for `idle_timeout` or older than `max_lifetime` is
// closed. Every connection runs the full set-up of ConnectOptions, so a replacement is set up
// exactly like the first.
class Pool {
 public:
  // Makes the pool on the caller's executor and opens its first connection at once, keeping it
  // idle; a failure of that connection is returned and no pool is left.
  static Task<SqlResult<Pool>> connect(ConnectOptions connect_options, PoolOptions options,
                                       Clock& clock);

  // Waits in arrival order for a connection, at most the acquire time-out (then PoolTimedOut);
  // PoolClosed at once once the pool is closed, also for those already waiting.
  Task<SqlResult<PooledConnection>> acquire() const;

  // acquire() and then run(fn) on that connection. fn returns a std::expected whose error can
  // be made from an SqlError (a failed acquire gives that error).
  template <class Fn>
  Task<std::invoke_result_t<Fn&, Connection&>> run(Fn fn) const {
    using Result = std::invoke_result_t<Fn&, Connection&>;
    auto connection = co_await acquire();
    if (!connection) co_return Result(std::unexpect, connection.error());
    co_return co_await connection->run(std::move(fn));
  }

  // Closes the pool: later requests fail at once and waiting ones are woken with that failure;
  // idle connections close now, those in use when they come back. Completes when no connection
  // is left. Runs no statement.
  Task<void> close() const;
  bool is_closed() const;

  PoolCounters counters() const;
  Clock& clock() const;

 private:
  explicit Pool(std::shared_ptr<PoolState> state) : state_(std::move(state)) {}

  std::shared_ptr<PoolState> state_;
};

}  // namespace zolt::store::sql
