#pragma once
// A connection and the thread that serves it.
#include <memory>
#include <type_traits>
#include <utility>
#include <zolt/core/blocking.hpp>
#include <zolt/core/clock.hpp>
#include <zolt/core/task.hpp>
#include <zolt/store/sql/connection.hpp>
#include <zolt/store/sql/error.hpp>
#include <zolt/store/sql/options.hpp>

namespace zolt::store::sql {

// Every job on the connection runs on the worker's own thread, one at a time, in the order the
// jobs were given, so callers await jobs and never block a runtime thread. A caller that is
// cancelled is resumed at once while its job runs on to its end; later jobs wait behind it.
class ConnectionWorker {
 public:
  explicit ConnectionWorker(SteadyTime created) : created_(created), last_used_(created) {}
  // Waits for the job that is running (jobs not yet started are dropped), then closes the
  // connection on the calling thread. Never destroy a worker from one of its own jobs.
  ~ConnectionWorker() = default;
  ConnectionWorker(const ConnectionWorker&) = delete;
  ConnectionWorker& operator=(const ConnectionWorker&) = delete;

  // Opens and sets up the connection on the worker's thread.
  Task<SqlResult<void>> open(ConnectOptions options);
  // Closes the connection on the worker's thread, after the jobs given before.
  Task<void> close();

  // Runs fn(connection) on the worker's thread; only on a worker whose open() succeeded.
  template <class Fn>
  Task<std::invoke_result_t<Fn&, Connection&>> run(Fn fn) {
    return blocking([this, fn = std::move(fn)]() mutable { return fn(*connection_); }, thread_);
  }

  SteadyTime created() const { return created_; }
  SteadyTime last_used() const { return last_used_; }
  void mark_used(SteadyTime at) { last_used_ = at; }

 private:
  SteadyTime created_;
  SteadyTime last_used_;
  // Touched only by jobs, which run on thread_, and after thread_ is gone (declared before it,
  // so destroyed after it).
  std::unique_ptr<Connection> connection_;
  BlockingPool thread_{1};
};

}  // namespace zolt::store::sql
