#pragma once
// Runs coroutines on one io_context against a FakeClock, time moving only when a test moves it.
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <zolt/core/rfc3339.hpp>
#include <zolt/core/task.hpp>
#include <zolt/testkit/fake_clock.hpp>

namespace zolt::broker::testing {

inline const UtcTime kTestStart = *parse_rfc3339("2024-01-15T03:45:00Z");

// The outcome of a spawned task, filled when it finishes.
template <class T>
struct Spawned {
  std::optional<T> value;
  std::exception_ptr failure;
  bool done = false;
};

class AsyncFixture {
 protected:
  template <class T>
  std::shared_ptr<Spawned<T>> spawn(Task<T> task) {
    auto result = std::make_shared<Spawned<T>>();
    boost::asio::co_spawn(io, std::move(task), [result](std::exception_ptr failure, T value) {
      result->failure = failure;
      if (!failure) result->value.emplace(std::move(value));
      result->done = true;
    });
    run_ready();
    return result;
  }

  std::shared_ptr<Spawned<bool>> spawn(Task<void> task) {
    auto result = std::make_shared<Spawned<bool>>();
    boost::asio::co_spawn(io, std::move(task), [result](std::exception_ptr failure) {
      result->failure = failure;
      result->value = !failure;
      result->done = true;
    });
    run_ready();
    return result;
  }

  void run_ready() {
    io.restart();
    io.poll();
  }

  void advance(Milliseconds step) { clock.advance_and_run(io, step); }

  // Moves time until the task is done (at most `limit`), and gives its value.
  template <class T>
  T finish(Task<T> task, Milliseconds limit = std::chrono::minutes(1)) {
    auto result = spawn(std::move(task));
    for (Milliseconds moved{0}; !result->done && moved < limit; moved += Milliseconds{1}) {
      advance(Milliseconds{1});
    }
    if (result->failure) std::rethrow_exception(result->failure);
    return std::move(*result->value);
  }

  Milliseconds elapsed() const {
    return std::chrono::duration_cast<Milliseconds>(clock.steady_now() - SteadyTime{});
  }

  boost::asio::io_context io;
  testkit::FakeClock clock{kTestStart};  // after io: sleepers still waiting unwind through io
};

}  // namespace zolt::broker::testing
