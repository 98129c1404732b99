#pragma once
// The waiting machinery under the async primitives. A primitive keeps its state behind a
// std::mutex; a coroutine that has to wait leaves a Resumer in one of the state's WaitQueues, and
// whoever changes the state takes it out under the mutex and resumes it after releasing the
// mutex. Resuming always posts to the waiter's own executor, so waiter code never runs under a
// primitive's lock or on a waker's stack.
#include <atomic>
#include <boost/asio/associated_cancellation_slot.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/cancellation_type.hpp>
#include <boost/asio/execution/outstanding_work.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/prefer.hpp>
#include <boost/system/error_code.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>
#include <zolt/core/task.hpp>

namespace zolt::detail {

using boost::system::error_code;

// What an operation of result T ends with, with void as a value: a spawned coroutine and an
// optional need one.
template <class T>
using Finished = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class Signature>
class Resumer;

// One suspended coroutine, resumed exactly once with the completion arguments. It keeps the
// coroutine's executor busy until then, so a runtime does not run dry while its coroutines wait
// on a primitive that another thread will release. Destroying it unused destroys the coroutine
// together with any arguments already bound (a permit given back, a value dropped).
template <class... Args>
class Resumer<void(Args...)> {
 public:
  template <class Handler>
  explicit Resumer(Handler handler) {
    auto executor = boost::asio::prefer(boost::asio::get_associated_executor(handler),
                                        boost::asio::execution::outstanding_work.tracked);
    // The tracked executor travels inside the posted handler, so the runtime's work count drops
    // on the runtime's own thread once the coroutine has resumed; a waker on another thread never
    // touches the runtime after posting, even if the runtime is torn down right away.
    resume_ = [handler = std::move(handler), work = std::move(executor)](Args... args) mutable {
      auto target = boost::asio::prefer(work, boost::asio::execution::outstanding_work.untracked);
      boost::asio::post(target, [handler = std::move(handler), work = std::move(work),
                                 ... args = std::move(args)]() mutable {
        std::move(handler)(std::move(args)...);
      });
    };
  }

  void operator()(Args... args) && { std::exchange(resume_, nullptr)(std::move(args)...); }

 private:
  std::move_only_function<void(Args...)> resume_;
};

// Waiters in arrival order. Guarded by the owning state's mutex; only reserve_id() may be called
// without it (an id is taken before the waiter can be cancelled, see suspend()).
template <class Waiter>
class WaitQueue {
 public:
  std::uint64_t reserve_id() { return next_id_.fetch_add(1, std::memory_order_relaxed); }

  void push(std::uint64_t id, Waiter waiter) { waiters_.emplace(id, std::move(waiter)); }
  bool empty() const { return waiters_.empty(); }
  Waiter& front() { return waiters_.begin()->second; }
  Waiter pop_front() { return std::move(waiters_.extract(waiters_.begin()).mapped()); }

  // The waiter is gone already when it was resumed before its cancellation arrived.
  std::optional<Waiter> remove(std::uint64_t id) {
    auto node = waiters_.extract(id);
    if (node.empty()) return std::nullopt;
    return std::move(node.mapped());
  }

  std::vector<Waiter> take_all() {
    std::vector<Waiter> all;
    all.reserve(waiters_.size());
    for (auto& [id, waiter] : waiters_) all.push_back(std::move(waiter));
    waiters_.clear();
    return all;
  }

 private:
  std::atomic<std::uint64_t> next_id_{0};
  std::map<std::uint64_t, Waiter> waiters_;
};

// Withdraws waiter `id` from its state when the coroutine's cancellation slot fires. A slot can
// fire after the wait has ended, so the state is held weakly and `cancel` ignores unknown ids.
template <class State>
class Canceller {
 public:
  Canceller(const std::shared_ptr<State>& state, std::uint64_t id,
            void (State::*cancel)(std::uint64_t))
      : state_(state), id_(id), cancel_(cancel) {}

  void operator()(boost::asio::cancellation_type type) {
    if (type == boost::asio::cancellation_type::none) return;
    if (auto state = state_.lock()) ((*state).*cancel_)(id_);
  }

 private:
  std::weak_ptr<State> state_;
  std::uint64_t id_;
  void (State::*cancel_)(std::uint64_t);
};

// Suspends the awaiting coroutine as waiter `id` of `state`. The cancellation slot is connected
// before `start` runs, because once `start` has queued the resumer another thread may resume the
// coroutine at any moment; `start` therefore touches only its own captures after that. `start`
// either resumes at once or queues the resumer, under the state's mutex; `cancel` withdraws the
// waiter and resumes it with operation_aborted.
//
// Name the result before awaiting it (`auto wait = suspend(...); co_await std::move(wait);`):
// g++ 12 destroys a lambda or aggregate temporary twice when it sits in a co_await expression.
template <class Signature, class State, class Start>
auto suspend(std::shared_ptr<State> state, void (State::*cancel)(std::uint64_t), std::uint64_t id,
             Start start) {
  return boost::asio::async_initiate<const boost::asio::use_awaitable_t<>, Signature>(
      [state = std::move(state), cancel, id, start = std::move(start)](auto handler) mutable {
        // This closure lives in the coroutine's frame, which the waiter's resumption may destroy
        // while `start` is still returning: `start` runs from this stack.
        auto run = std::move(start);
        auto slot = boost::asio::get_associated_cancellation_slot(handler);
        if (slot.is_connected()) slot.template emplace<Canceller<State>>(state, id, cancel);
        run(Resumer<Signature>(std::move(handler)));
      },
      boost::asio::use_awaitable);
}

// The coroutines waiting for a state to change that need only be told to look again. A state
// with such waiters derives from it and guards everything with `mutex`.
class Wakeable {
 public:
  using Sleeper = Resumer<void(error_code)>;

  std::mutex mutex;
  bool closed = false;  // guarded by `mutex`

  // Runs `apply` under `mutex` and wakes every sleeper; does nothing once closed.
  template <class Change>
  void change(Change&& apply) {
    std::unique_lock lock(mutex);
    if (closed) return;
    apply();
    auto sleepers = take_sleepers();
    lock.unlock();
    wake(std::move(sleepers));
  }

  void close();

  // Call under `mutex`; then pass the result to wake() after releasing it.
  std::vector<Sleeper> take_sleepers() { return sleepers_.take_all(); }
  static void wake(std::vector<Sleeper> sleepers);

  void cancel_sleeper(std::uint64_t id);

 private:
  friend Task<void> wait_for_wake(std::shared_ptr<Wakeable> state, std::function<bool()> ready);
  WaitQueue<Sleeper> sleepers_;
};

// Returns once the state's sleepers are woken, or at once when `ready()` holds under its mutex.
// A wakeup carries nothing and the caller looks again, so a waiter cancelled right after being
// woken loses nothing. Throws system_error(operation_aborted) when cancelled.
Task<void> wait_for_wake(std::shared_ptr<Wakeable> state, std::function<bool()> ready);

}  // namespace zolt::detail
