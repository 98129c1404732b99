#pragma once
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <exception>
#include <future>
#include <type_traits>
#include <utility>
#include <zolt/core/task.hpp>

namespace zolt::app {

namespace detail {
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

}  // namespace zolt::app
