#pragma once
// A lossy fan-out channel: every receiver sees every value sent after it subscribed, unless it
// falls so far behind that the ring overwrote values it had not read.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>
#include <zolt/core/detail/sending_end.hpp>
#include <zolt/core/detail/waiters.hpp>
#include <zolt/core/task.hpp>

namespace zolt {

// The receiver fell behind: `missed` values were overwritten before it read them. It goes on
// with the oldest value still held.
struct Lagged {
  std::uint64_t missed;
  bool operator==(const Lagged&) const = default;
};

// Every sending end is gone (or one closed the broadcast) and the receiver has read all it can.
struct BroadcastClosed {
  bool operator==(const BroadcastClosed&) const = default;
};

template <class T>
using BroadcastResult = std::expected<T, std::variant<Lagged, BroadcastClosed>>;

// The sending end. Sending never blocks and never fails: the ring keeps the newest `capacity`
// values and a slow receiver loses the older ones. Copies are further sending ends; the
// broadcast closes when the last one is gone or close() is called, and values sent after that
// are dropped. Thread-safe; receivers resume on their own executors.
template <class T>
class Broadcast {
  struct State;

 public:
  // One reader's cursor into the ring. A copy is an independent receiver at the same position.
  class Receiver {
   public:
    // The next value, Lagged once after falling behind, BroadcastClosed once the broadcast is
    // closed and everything still held has been read. Throws system_error(operation_aborted)
    // when cancelled while waiting; no value is lost then.
    Task<BroadcastResult<T>> recv();

   private:
    friend class Broadcast;
    Receiver(std::shared_ptr<State> state, std::uint64_t next)
        : state_(std::move(state)), next_(next) {}
    std::optional<BroadcastResult<T>> poll();

    std::shared_ptr<State> state_;
    std::uint64_t next_;  // sequence number of the next value to read
  };

  explicit Broadcast(std::size_t capacity) : end_(std::make_shared<State>(capacity)) {}

  void send(T value);
  // A receiver that sees the values sent from now on.
  Receiver subscribe() const;
  void close() { end_->close(); }

 private:
  struct State : detail::Wakeable {
    explicit State(std::size_t capacity) : ring(capacity) {
      if (capacity == 0) throw std::invalid_argument("broadcast capacity must be positive");
    }

    std::uint64_t oldest() const { return head > ring.size() ? head - ring.size() : 0; }

    std::vector<std::optional<T>> ring;
    std::uint64_t head = 0;  // sequence number of the next value sent
    std::atomic<std::size_t> senders{0};
  };

  detail::SendingEnd<State> end_;
};

template <class T>
void Broadcast<T>::send(T value) {
  std::optional<T> overwritten;  // destroyed after the lock is released
  auto& state = *end_;
  state.change([&] {
    overwritten = std::exchange(state.ring[state.head % state.ring.size()], std::move(value));
    ++state.head;
  });
}

template <class T>
typename Broadcast<T>::Receiver Broadcast<T>::subscribe() const {
  std::lock_guard lock(end_->mutex);
  return Receiver(end_.shared(), end_->head);
}

template <class T>
Task<BroadcastResult<T>> Broadcast<T>::Receiver::recv() {
  for (;;) {
    if (auto result = poll()) co_return std::move(*result);
    auto wait =
        detail::wait_for_wake(state_, [this] { return next_ != state_->head || state_->closed; });
    co_await std::move(wait);
  }
}

template <class T>
std::optional<BroadcastResult<T>> Broadcast<T>::Receiver::poll() {
  std::lock_guard lock(state_->mutex);
  if (const auto oldest = state_->oldest(); next_ < oldest) {
    const auto missed = oldest - std::exchange(next_, oldest);
    return BroadcastResult<T>(std::unexpect, Lagged{missed});
  }
  if (next_ < state_->head) return BroadcastResult<T>(*state_->ring[next_++ % state_->ring.size()]);
  if (state_->closed) return BroadcastResult<T>(std::unexpect, BroadcastClosed{});
  return std::nullopt;
}

}  // namespace zolt
