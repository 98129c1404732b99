#pragma once
// One current value that readers can wait on; they see only the latest.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <zolt/core/detail/sending_end.hpp>
#include <zolt/core/detail/waiters.hpp>
#include <zolt/core/task.hpp>

namespace zolt {

// The sending end. Every send() makes a new version and wakes the waiting receivers. Copies are
// further sending ends; the watch closes when the last one is gone or close() is called, and
// sends after that change nothing. Thread-safe; receivers resume on their own executors.
template <class T>
class Watch {
  struct State;

 public:
  // Read access to the current value under the watch's lock: keep it short, never hold it
  // across co_await and never send on the same watch while holding it.
  class Borrowed {
   public:
    const T& operator*() const { return state_->value; }
    const T* operator->() const { return &state_->value; }

   private:
    friend class Watch;
    explicit Borrowed(State& state) : lock_(state.mutex), state_(&state) {}

    std::unique_lock<std::mutex> lock_;
    const State* state_;
  };

  // A reader that remembers the last version it has seen. A copy is an independent receiver.
  class Receiver {
   public:
    T get() const { return *borrow(); }
    Borrowed borrow() const { return Borrowed(*state_); }
    // Waits for a version newer than the last one seen and marks it seen: true then; false
    // once the watch is closed with nothing newer. Throws system_error(operation_aborted)
    // when cancelled.
    Task<bool> changed();

   private:
    friend class Watch;
    Receiver(std::shared_ptr<State> state, std::uint64_t seen)
        : state_(std::move(state)), seen_(seen) {}

    std::shared_ptr<State> state_;
    std::uint64_t seen_;
  };

  explicit Watch(T initial) : end_(std::make_shared<State>(std::move(initial))) {}

  void send(T value);
  T get() const { return *borrow(); }
  Borrowed borrow() const { return Borrowed(*end_); }
  // A receiver that has seen the current value.
  Receiver subscribe() const;
  void close() { end_->close(); }

 private:
  struct State : detail::Wakeable {
    explicit State(T initial) : value(std::move(initial)) {}

    T value;
    std::uint64_t version = 0;
    std::atomic<std::size_t> senders{0};
  };

  detail::SendingEnd<State> end_;
};

template <class T>
void Watch<T>::send(T value) {
  auto& state = *end_;
  state.change([&] {
    std::swap(state.value, value);  // the old value is destroyed after the lock is released
    ++state.version;
  });
}

template <class T>
typename Watch<T>::Receiver Watch<T>::subscribe() const {
  std::lock_guard lock(end_->mutex);
  return Receiver(end_.shared(), end_->version);
}

template <class T>
Task<bool> Watch<T>::Receiver::changed() {
  for (;;) {
    {
      std::lock_guard lock(state_->mutex);
      if (state_->version != seen_) {
        seen_ = state_->version;
        co_return true;
      }
      if (state_->closed) co_return false;
    }
    auto wait = detail::wait_for_wake(
        state_, [this] { return state_->version != seen_ || state_->closed; });
    co_await std::move(wait);
  }
}

}  // namespace zolt
