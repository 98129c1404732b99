#pragma once
// Scripted answers and recorded calls, the two halves of the broker fakes.
#include <concepts>
#include <cstddef>
#include <deque>
#include <expected>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>
#include <zolt/core/clock.hpp>
#include <zolt/core/task.hpp>

namespace zolt::testkit {

// One scripted answer, given after `delay` on the fake's clock (a long delay stands for a call
// that hangs until its caller gives up).
template <class T>
struct FakeStep {
  T answer;
  Milliseconds delay{0};
};

// Answers of one operation: queued ones first, in push order, then the fallback when one is set.
// Thread-safe.
template <class T>
class FakeScript {
 public:
  void push(T answer, Milliseconds delay = Milliseconds{0}) {
    std::lock_guard lock(mutex_);
    queue_.push_back(FakeStep<T>{std::move(answer), delay});
  }
  void set_fallback(T answer) {
    std::lock_guard lock(mutex_);
    fallback_ = std::move(answer);
  }
  // For answers that are a std::expected: a failure queued like any answer, or answered from
  // now on once the queue is empty.
  template <class E>
  requires std::constructible_from<T, std::unexpect_t, E>
  void push_failure(E error, Milliseconds delay = Milliseconds{0}) {
    push(T(std::unexpect, std::move(error)), delay);
  }
  template <class E>
  requires std::constructible_from<T, std::unexpect_t, E>
  void set_failure(E error) { set_fallback(T(std::unexpect, std::move(error))); }
  // The next answer; none when nothing is queued and no fallback is set.
  std::optional<FakeStep<T>> take() {
    std::lock_guard lock(mutex_);
    if (!queue_.empty()) {
      auto step = std::move(queue_.front());
      queue_.pop_front();
      return step;
    }
    if (fallback_) return FakeStep<T>{*fallback_};
    return std::nullopt;
  }

 private:
  std::mutex mutex_;
  std::deque<FakeStep<T>> queue_;
  std::optional<T> fallback_;
};

// The arguments of one call and the steady time at which it was made.
template <class Args>
struct FakeCall {
  Args args;
  SteadyTime at;
};

// The calls of one operation, in call order. Thread-safe.
template <class Args>
class FakeCalls {
 public:
  void record(Args args, SteadyTime at) {
    std::lock_guard lock(mutex_);
    calls_.push_back(FakeCall<Args>{std::move(args), at});
  }
  std::vector<FakeCall<Args>> all() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<FakeCall<Args>> calls_;
};

// The next scripted answer of `script` after its delay on `clock`; `otherwise` when nothing is
// scripted. A cancelled delay throws as the clock's sleep does. `script` and `clock` must outlive
// the task.
template <class T>
Task<T> scripted_answer(FakeScript<T>& script, Clock& clock, Task<T> otherwise) {
  if (auto step = script.take()) {
    if (step->delay > Milliseconds{0}) co_await clock.sleep_for(step->delay);
    co_return std::move(step->answer);
  }
  co_return co_await std::move(otherwise);
}

// A task that answers `value` at once.
template <class T>
Task<T> ready(T value) {
  co_return value;
}

}  // namespace zolt::testkit
