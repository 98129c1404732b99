#pragma once
// Blocking work (SQLite, files, CPU-heavy work, child-process waits) runs on a pool of its own
// threads, never on the runtime's.
#include <boost/asio/error.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/system/system_error.hpp>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <zolt/core/detail/waiters.hpp>
#include <zolt/core/task.hpp>

namespace zolt {

// Destroying the pool waits for the jobs already running; jobs not yet started are dropped.
class BlockingPool {
 public:
  explicit BlockingPool(std::size_t threads) : pool_(threads) {}
  BlockingPool(const BlockingPool&) = delete;
  BlockingPool& operator=(const BlockingPool&) = delete;

  boost::asio::thread_pool::executor_type executor() { return pool_.get_executor(); }

  // Ends the threads now as destroying the pool would (jobs not yet started are dropped, running
  // ones awaited); jobs given afterwards never run.
  void stop() {
    pool_.stop();
    pool_.join();
  }

 private:
  boost::asio::thread_pool pool_;
};

// The process-wide pool, started on first use with twice as many threads as cores (at least 8):
// its jobs mostly wait rather than compute.
BlockingPool& blocking_pool();

// Stops the process-wide pool at exit before any exit handler registered until now runs; left to
// its destruction, it would stop only after those registered since it started. For a library that
// frees what each thread holds when the thread ends but, in its own clean-up at exit, forgets the
// threads still running: it registers that clean-up first, then calls this.
void stop_blocking_pool_at_exit();

namespace detail {

// The awaiting side of one job, resumed by the job or by a cancellation, whichever comes first.
template <class R>
class BlockingCall {
 public:
  using Outcome = void(std::exception_ptr, std::optional<Finished<R>>);

  void wait(Resumer<Outcome> resume) {
    std::lock_guard lock(mutex_);
    resume_.emplace(std::move(resume));
  }

  template <class Fn>
  void run(Fn& fn) {
    std::exception_ptr error;
    std::optional<Finished<R>> result;
    try {
      if constexpr (std::is_void_v<R>) {
        fn();
        result.emplace();
      } else {
        result.emplace(fn());
      }
    } catch (...) {
      error = std::current_exception();
    }
    if (auto resume = take()) std::move (*resume)(error, std::move(result));
  }

  void cancel(std::uint64_t) {
    if (auto resume = take()) {
      std::move (*resume)(std::make_exception_ptr(
                              boost::system::system_error(boost::asio::error::operation_aborted)),
                          std::nullopt);
    }
  }

 private:
  std::optional<Resumer<Outcome>> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(resume_, std::nullopt);
  }

  std::mutex mutex_;
  std::optional<Resumer<Outcome>> resume_;
};

}  // namespace detail

// Runs fn() on `pool` and resumes the awaiting coroutine on its own executor with fn's result or
// exception. Cancelling the awaiting coroutine resumes it at once with
// system_error(operation_aborted); fn cannot be stopped, runs to its end and its result is
// dropped, so fn must own everything it uses.
template <class Fn>
Task<std::invoke_result_t<Fn&>> blocking(Fn fn, BlockingPool& pool = blocking_pool()) {
  using R = std::invoke_result_t<Fn&>;
  static_assert(!std::is_reference_v<R>, "a blocking job returns a value, not a reference");
  using Call = detail::BlockingCall<R>;
  auto call = std::make_shared<Call>();
  auto wait = detail::suspend<typename Call::Outcome>(
      call, &Call::cancel, 0,
      [call, fn = std::move(fn),
       executor = pool.executor()](detail::Resumer<typename Call::Outcome> resume) mutable {
        call->wait(std::move(resume));
        boost::asio::post(executor, [call, fn = std::move(fn)]() mutable { call->run(fn); });
      });
  auto result = co_await std::move(wait);
  if constexpr (!std::is_void_v<R>) co_return std::move(*result);
}

}  // namespace zolt
