#pragma once
// Deadlines for awaited operations, timed on the injected Clock.
#include <boost/asio/deferred.hpp>
#include <boost/asio/experimental/parallel_group.hpp>
#include <boost/asio/this_coro.hpp>
#include <exception>
#include <expected>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <zolt/core/clock.hpp>
#include <zolt/core/detail/waiters.hpp>
#include <zolt/core/task.hpp>

namespace zolt {

// The deadline passed before the operation finished.
struct TimedOut {
  bool operator==(const TimedOut&) const = default;
};

namespace detail {

// Gives every operation a default-constructible result, as a spawned coroutine needs one.
template <class T>
Task<std::optional<Finished<T>>> finish(Task<T> op) {
  if constexpr (std::is_void_v<T>) {
    co_await std::move(op);
    co_return std::monostate{};
  } else {
    co_return co_await std::move(op);
  }
}

}  // namespace detail

// Runs `op` with a deadline `timeout` from now on `clock`, on the caller's executor. Whichever
// ends first wins and the other is cancelled and awaited: on time-out `op` is cancelled and
// TimedOut comes back; an exception from `op` propagates. `op` has to honour cancellation for a
// time-out to take effect at once. A result that `op` still produced while being cancelled is
// destroyed here, so a lock or permit won at the last moment is given back, never leaked.
// Cancelling the caller cancels both and throws system_error(operation_aborted).
template <class T>
Task<std::expected<T, TimedOut>> with_timeout(Task<T> op, Milliseconds timeout, Clock& clock) {
  namespace experimental = boost::asio::experimental;
  auto deadline = clock.sleep_until(clock.steady_now() + timeout);
  auto executor = co_await boost::asio::this_coro::executor;
  auto race =
      experimental::make_parallel_group(
          boost::asio::co_spawn(executor, detail::finish(std::move(op)), boost::asio::deferred),
          boost::asio::co_spawn(executor, std::move(deadline), boost::asio::deferred))
          .async_wait(experimental::wait_for_one(), boost::asio::use_awaitable);
  auto [order, op_error, result, deadline_error] = co_await std::move(race);
  if (order[0] == 0) {
    if (op_error) std::rethrow_exception(op_error);
    if constexpr (std::is_void_v<T>) {
      co_return std::expected<void, TimedOut>{};
    } else {
      co_return std::move(*result);
    }
  }
  // The deadline ends early only when the caller itself was cancelled.
  if (deadline_error) std::rethrow_exception(deadline_error);
  co_return std::unexpected(TimedOut{});
}

}  // namespace zolt
