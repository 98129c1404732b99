#pragma once
// The multi-threaded runtime every command body, server and background task runs on, and the
// way a plain thread waits for a task on it.
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <exception>
#include <future>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>
#include <zolt/core/task.hpp>

namespace zolt {

// At least four threads, one per core.
unsigned runtime_thread_count(unsigned cores);

// One io_context run by its own threads until stopped.
class Runtime {
 public:
  explicit Runtime(unsigned threads);
  ~Runtime() { stop(); }
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  boost::asio::any_io_executor executor() { return io_.get_executor(); }

  // Ends the threads; work not yet run is dropped.
  void stop();

 private:
  boost::asio::io_context io_;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work_;
  std::vector<std::thread> threads_;
};

namespace detail {
// A promise rather than Asio's use_future, which needs results that can be built empty.
template <class T>
Task<void> fulfil(Task<T> task, std::promise<T>* promise) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
      promise->set_value();
    } else {
      auto value = co_await std::move(task);
      promise->set_value(std::move(value));
    }
  } catch (...) {
    promise->set_exception(std::current_exception());
  }
}
}  // namespace detail

// Runs `task` on `runtime` and blocks the calling thread until it has finished; an exception of
// the task is thrown here. Never call it from a thread of `runtime`.
template <class T>
T block_on(const boost::asio::any_io_executor& runtime, Task<T> task) {
  std::promise<T> promise;
  auto finished = promise.get_future();
  boost::asio::co_spawn(runtime, detail::fulfil(std::move(task), &promise), boost::asio::detached);
  return finished.get();
}

}  // namespace zolt
