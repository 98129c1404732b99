#pragma once
// First-in-first-out channels from many senders to one receiver, bounded or unbounded.
#include <atomic>
#include <boost/asio/error.hpp>
#include <cstddef>
#include <deque>
#include <expected>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <zolt/core/detail/sending_end.hpp>
#include <zolt/core/detail/waiters.hpp>
#include <zolt/core/task.hpp>

namespace zolt {

enum class SendError {
  Full,    // a bounded channel holds `capacity` values
  Closed,  // every sending end is gone, one closed the channel, or the receiver is gone
};

// A refused send hands the value back.
template <class T>
struct Rejected {
  SendError reason;
  T value;
};

template <class T>
using SendResult = std::expected<void, Rejected<T>>;

namespace detail {

template <class T>
class ChannelState : public Wakeable {
 public:
  using SendOutcome = void(error_code, std::optional<T>);  // the value back when refused

  explicit ChannelState(std::size_t capacity) : capacity_(capacity) {
    if (capacity == 0) throw std::invalid_argument("channel capacity must be positive");
  }

  std::atomic<std::size_t> senders{0};

  SendResult<T> try_send(T value) {
    std::unique_lock lock(mutex);
    const auto refused = offer(value);
    auto sleepers = refused ? std::vector<Sleeper>{} : take_sleepers();
    lock.unlock();
    wake(std::move(sleepers));
    if (refused) return std::unexpected(Rejected<T>{*refused, std::move(value)});
    return {};
  }

  // A full channel queues the sender; receiving hands its value in, in arrival order.
  Task<SendResult<T>> send(std::shared_ptr<ChannelState> self, T value) {
    auto tried = try_send(std::move(value));
    if (tried || tried.error().reason == SendError::Closed) co_return tried;
    const auto id = pending_.reserve_id();
    auto wait = suspend<SendOutcome>(
        self, &ChannelState::cancel_send, id,
        [self, id, value = std::move(tried.error().value)](Resumer<SendOutcome> resume) mutable {
          self->send_or_queue(id, std::move(value), std::move(resume));
        });
    auto refused = co_await std::move(wait);
    if (refused) co_return std::unexpected(Rejected<T>{SendError::Closed, std::move(*refused)});
    co_return SendResult<T>{};
  }

  // Empty while nothing is there yet; an empty inner optional once closed and drained.
  std::optional<std::optional<T>> try_recv() {
    std::unique_lock lock(mutex);
    if (queue_.empty()) {
      if (closed) return std::optional<T>();
      return std::nullopt;
    }
    std::optional<T> value(std::move(queue_.front()));
    queue_.pop_front();
    std::optional<Pending> admitted;
    if (!pending_.empty()) {
      admitted = pending_.pop_front();
      queue_.push_back(std::move(admitted->value));
    }
    lock.unlock();
    if (admitted) std::move(admitted->resume)(error_code{}, std::nullopt);
    return value;
  }

  bool readable() const { return !queue_.empty() || closed; }  // under `mutex`

  // No more sends; the receiver still drains what is queued. Hides Wakeable::close(), which
  // would leave the waiting senders waiting.
  void close() { shut(false); }
  // The receiver is gone: what is queued is dropped.
  void close_receiving() { shut(true); }

 private:
  struct Pending {
    T value;
    Resumer<SendOutcome> resume;
  };

  // Under `mutex`: takes the value when there is room, else says why not.
  std::optional<SendError> offer(T& value) {
    if (closed) return SendError::Closed;
    if (queue_.size() >= capacity_) return SendError::Full;
    queue_.push_back(std::move(value));
    return std::nullopt;
  }

  void send_or_queue(std::uint64_t id, T value, Resumer<SendOutcome> resume) {
    std::unique_lock lock(mutex);
    const auto refused = offer(value);
    if (refused == SendError::Full) {
      pending_.push(id, Pending{std::move(value), std::move(resume)});
      return;
    }
    auto sleepers = refused ? std::vector<Sleeper>{} : take_sleepers();
    lock.unlock();
    wake(std::move(sleepers));
    std::move(resume)(error_code{}, refused ? std::optional<T>(std::move(value)) : std::nullopt);
  }

  void cancel_send(std::uint64_t id) {
    std::unique_lock lock(mutex);
    auto pending = pending_.remove(id);
    lock.unlock();
    if (pending) std::move(pending->resume)(boost::asio::error::operation_aborted, std::nullopt);
  }

  void shut(bool drop_queued) {
    std::deque<T> dropped;  // destroyed after the lock is released
    std::unique_lock lock(mutex);
    closed = true;
    if (drop_queued) std::swap(dropped, queue_);
    auto sleepers = take_sleepers();
    auto refused = pending_.take_all();
    lock.unlock();
    wake(std::move(sleepers));
    for (auto& pending : refused) std::move(pending.resume)(error_code{}, std::move(pending.value));
  }

  const std::size_t capacity_;
  std::deque<T> queue_;
  WaitQueue<Pending> pending_;  // senders waiting for room; only while the queue is full
};

}  // namespace detail

// The receiving end, shared by bounded and unbounded channels. Destroying it closes the channel:
// sends are refused as Closed and queued values are dropped.
template <class T>
class ChannelReceiver {
 public:
  explicit ChannelReceiver(std::shared_ptr<detail::ChannelState<T>> state)
      : state_(std::move(state)) {}
  ChannelReceiver(ChannelReceiver&& other) noexcept = default;
  ChannelReceiver& operator=(ChannelReceiver&& other) noexcept {
    std::swap(state_, other.state_);
    return *this;
  }
  ~ChannelReceiver() {
    if (state_) state_->close_receiving();
  }

  // The next value in sending order; nullopt once the channel is closed and drained. Throws
  // system_error(operation_aborted) when cancelled while waiting; no value is lost then.
  Task<std::optional<T>> recv() {
    for (;;) {
      if (auto received = state_->try_recv()) co_return std::move(*received);
      auto wait =
          detail::wait_for_wake(state_, [state = state_.get()] { return state->readable(); });
      co_await std::move(wait);
    }
  }

 private:
  std::shared_ptr<detail::ChannelState<T>> state_;
};

// A sending end of a bounded channel. Copies are further sending ends; the channel closes when
// the last one is gone or close() is called. Thread-safe.
template <class T>
class BoundedSender {
 public:
  explicit BoundedSender(std::shared_ptr<detail::ChannelState<T>> state) : end_(std::move(state)) {}

  // Never waits: refused as Full when the channel holds `capacity` values.
  SendResult<T> try_send(T value) { return end_->try_send(std::move(value)); }
  // Waits for room, behind the senders already waiting. Refused only as Closed. Throws
  // system_error(operation_aborted) when cancelled while waiting; the value is dropped then.
  Task<SendResult<T>> send(T value) { return end_->send(end_.shared(), std::move(value)); }
  void close() { end_->close(); }

 private:
  detail::SendingEnd<detail::ChannelState<T>> end_;
};

// A sending end of an unbounded channel: sending never waits. Copies are further sending ends;
// the channel closes when the last one is gone or close() is called. Thread-safe.
template <class T>
class UnboundedSender {
 public:
  explicit UnboundedSender(std::shared_ptr<detail::ChannelState<T>> state)
      : end_(std::move(state)) {}

  // Refused only as Closed.
  SendResult<T> send(T value) { return end_->try_send(std::move(value)); }
  void close() { end_->close(); }

 private:
  detail::SendingEnd<detail::ChannelState<T>> end_;
};

template <class T>
std::pair<BoundedSender<T>, ChannelReceiver<T>> bounded_channel(std::size_t capacity) {
  auto state = std::make_shared<detail::ChannelState<T>>(capacity);
  return {BoundedSender<T>(state), ChannelReceiver<T>(state)};
}

template <class T>
std::pair<UnboundedSender<T>, ChannelReceiver<T>> unbounded_channel() {
  auto state = std::make_shared<detail::ChannelState<T>>(std::numeric_limits<std::size_t>::max());
  return {UnboundedSender<T>(state), ChannelReceiver<T>(state)};
}

}  // namespace zolt
