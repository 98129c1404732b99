#pragma once
// The shared state behind Pool handles and the connections they hand out.
#include <atomic>
#include <boost/asio/any_io_executor.hpp>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>
#include <zolt/core/clock.hpp>
#include <zolt/core/semaphore.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/watch.hpp>
#include <zolt/store/sql/pool.hpp>

namespace zolt::store::sql {

// A permit of `permits_` is the right to hold one connection, so at most max_connections are
// held, and its queue keeps waiters in arrival order. Connections nobody holds wait in `idle_`;
// a permit holder takes one from there, or opens a new one when there is none, so no more
// connections are ever open than there are permits.
class PoolState : public std::enable_shared_from_this<PoolState> {
 public:
  PoolState(ConnectOptions connect_options, PoolOptions options, Clock& clock,
            boost::asio::any_io_executor executor);
  // Ends the idle connections without waiting for anything but their running jobs.
  ~PoolState();

  Task<SqlResult<PooledConnection>> acquire();
  // A connection back from its holder: idle again, or closed when the pool is closed or the
  // connection has reached its age limit.
  void give_back(std::unique_ptr<ConnectionWorker> worker);
  Task<void> close();
  bool is_closed() const;
  PoolCounters counters() const;
  Clock& clock() const { return clock_; }

  // Starts closing idle connections that pass their idle or age limit.
  void start_reaper();

 private:
  Task<SqlResult<PooledConnection>> hand_out(Semaphore::Permit permit);
  Task<SqlResult<std::unique_ptr<ConnectionWorker>>> open_connection();
  static Task<void> reap(std::weak_ptr<PoolState> weak, Watch<bool>::Receiver stopping,
                         Clock& clock);
  // When the next idle connection passes a limit, or a full idle time from now when none idles.
  SteadyTime next_expiry() const;
  void close_expired();
  bool expired(const ConnectionWorker& worker, SteadyTime now) const;
  // Closes the connection on its worker, then counts it gone; retire() does so in the
  // background.
  static Task<void> close_connection(std::shared_ptr<PoolState> self,
                                     std::unique_ptr<ConnectionWorker> worker);
  void retire(std::unique_ptr<ConnectionWorker> worker);
  void count_open(int change);

  // One open connection's place in `open_`, given up when this is destroyed unless kept.
  class OpenCount {
   public:
    explicit OpenCount(PoolState& state) : state_(&state) {}
    OpenCount(const OpenCount&) = delete;
    OpenCount& operator=(const OpenCount&) = delete;
    ~OpenCount() {
      if (state_ != nullptr) state_->count_open(-1);
    }
    void keep() { state_ = nullptr; }

   private:
    PoolState* state_;
  };

  const ConnectOptions connect_options_;
  const PoolOptions options_;
  Clock& clock_;
  const boost::asio::any_io_executor executor_;
  Semaphore permits_;
  // Set by close(); the reaper also stops when this closes with the state.
  Watch<bool> stopping_{false};

  mutable std::mutex mutex_;
  bool closed_ = false;                                  // guarded by mutex_
  std::vector<std::unique_ptr<ConnectionWorker>> idle_;  // guarded; most recently back last
  Watch<std::uint32_t> open_watch_{0};                   // sent under mutex_
  std::atomic<std::uint32_t> open_{0};
  std::atomic<std::uint32_t> idle_count_{0};
};

}  // namespace zolt::store::sql
