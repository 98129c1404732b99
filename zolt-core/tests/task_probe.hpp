#pragma once
// Spawns a coroutine under test with its own cancellation signal and keeps its outcome for the
// test to look at. Declare probes before the io_context they run on, so the coroutines are gone
// before their signals are.
#include <gtest/gtest.h>

#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/system/system_error.hpp>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <zolt/core/task.hpp>

namespace zolt::test {

template <class T>
class TaskProbe {
  using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

 public:
  TaskProbe(const boost::asio::any_io_executor& executor, Task<T> task) {
    boost::asio::co_spawn(
        executor, capture(std::move(task), outcome_),
        boost::asio::bind_cancellation_slot(signal_.slot(), boost::asio::detached));
  }
  TaskProbe(const TaskProbe&) = delete;
  TaskProbe& operator=(const TaskProbe&) = delete;

  bool done() const { return outcome_->done; }
  bool succeeded() const { return outcome_->value.has_value(); }
  // Ended by system_error(operation_aborted).
  bool aborted() const {
    if (!outcome_->error) return false;
    try {
      std::rethrow_exception(outcome_->error);
    } catch (const boost::system::system_error& e) {
      return e.code() == boost::asio::error::operation_aborted;
    } catch (...) {
      return false;
    }
  }
  Value& value() {
    EXPECT_TRUE(succeeded());
    return *outcome_->value;
  }
  std::exception_ptr error() const { return outcome_->error; }

  void cancel() { signal_.emit(boost::asio::cancellation_type::terminal); }

 private:
  struct Outcome {
    bool done = false;
    std::exception_ptr error;
    std::optional<Value> value;
  };

  static Task<void> capture(Task<T> task, std::shared_ptr<Outcome> outcome) {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        outcome->value.emplace();
      } else {
        outcome->value.emplace(co_await std::move(task));
      }
    } catch (...) {
      outcome->error = std::current_exception();
    }
    outcome->done = true;
  }

  boost::asio::cancellation_signal signal_;
  std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>();
};

// Runs every ready handler, and those they make ready, without waiting for anything.
inline void settle(boost::asio::io_context& io) {
  io.restart();
  while (io.poll() != 0) {
  }
}

template <class T>
std::unique_ptr<TaskProbe<T>> probe(const boost::asio::any_io_executor& executor, Task<T> task) {
  return std::make_unique<TaskProbe<T>>(executor, std::move(task));
}

template <class T>
std::unique_ptr<TaskProbe<T>> probe(boost::asio::io_context& io, Task<T> task) {
  return probe(io.get_executor(), std::move(task));
}

}  // namespace zolt::test
