#include <boost/asio/error.hpp>
#include <zolt/core/detail/waiters.hpp>
#include <zolt/core/semaphore.hpp>

namespace zolt {

using detail::error_code;

struct Semaphore::State : std::enable_shared_from_this<State> {
  struct Waiter {
    std::size_t permits;
    detail::Resumer<void(error_code, Permit)> resume;
  };

  explicit State(std::size_t permits) : available(permits) {}

  // Serves the head of the queue while its request fits. Call under `mutex`; grant() the result
  // after releasing it.
  std::vector<Waiter> take_admitted() {
    std::vector<Waiter> admitted;
    while (!waiters.empty() && waiters.front().permits <= available) {
      available -= waiters.front().permits;
      admitted.push_back(waiters.pop_front());
    }
    return admitted;
  }

  void grant(std::vector<Waiter> admitted) {
    for (auto& waiter : admitted) {
      std::move(waiter.resume)(error_code{}, Permit(shared_from_this(), waiter.permits));
    }
  }

  void release(std::size_t n) {
    std::unique_lock lock(mutex);
    available += n;
    auto admitted = take_admitted();
    lock.unlock();
    grant(std::move(admitted));
  }

  // A withdrawn head may have been holding back smaller requests that fit now.
  void cancel(std::uint64_t id) {
    std::unique_lock lock(mutex);
    auto waiter = waiters.remove(id);
    auto admitted = take_admitted();
    lock.unlock();
    if (waiter) std::move(waiter->resume)(boost::asio::error::operation_aborted, Permit());
    grant(std::move(admitted));
  }

  std::mutex mutex;
  std::size_t available;
  detail::WaitQueue<Waiter> waiters;
};

Semaphore::Permit::Permit(std::shared_ptr<State> state, std::size_t count)
    : state_(std::move(state)), count_(count) {}

Semaphore::Permit::Permit(Permit&& other) noexcept
    : state_(std::move(other.state_)), count_(std::exchange(other.count_, 0)) {}

Semaphore::Permit& Semaphore::Permit::operator=(Permit&& other) noexcept {
  if (this != &other) {
    release();
    state_ = std::move(other.state_);
    count_ = std::exchange(other.count_, 0);
  }
  return *this;
}

Semaphore::Permit::~Permit() { release(); }

void Semaphore::Permit::release() {
  if (!state_) return;
  std::exchange(state_, nullptr)->release(std::exchange(count_, 0));
}

Semaphore::Semaphore(std::size_t permits) : state_(std::make_shared<State>(permits)) {}

Semaphore::~Semaphore() {
  std::unique_lock lock(state_->mutex);
  auto waiters = state_->waiters.take_all();
  lock.unlock();
  for (auto& waiter : waiters) {
    std::move(waiter.resume)(boost::asio::error::operation_aborted, Permit());
  }
}

Task<Semaphore::Permit> Semaphore::acquire(std::size_t n) {
  if (auto permit = try_acquire(n)) co_return std::move(*permit);
  auto state = state_;
  const auto id = state->waiters.reserve_id();
  auto wait = detail::suspend<void(error_code, Permit)>(
      state, &State::cancel, id, [state, id, n](detail::Resumer<void(error_code, Permit)> resume) {
        std::unique_lock lock(state->mutex);
        state->waiters.push(id, State::Waiter{n, std::move(resume)});
        auto admitted = state->take_admitted();
        lock.unlock();
        state->grant(std::move(admitted));
      });
  co_return co_await std::move(wait);
}

std::optional<Semaphore::Permit> Semaphore::try_acquire(std::size_t n) {
  std::lock_guard lock(state_->mutex);
  if (!state_->waiters.empty() || state_->available < n) return std::nullopt;
  state_->available -= n;
  return Permit(state_, n);
}

void Semaphore::release(std::size_t n) { state_->release(n); }

std::size_t Semaphore::available() const {
  std::lock_guard lock(state_->mutex);
  return state_->available;
}

}  // namespace zolt
