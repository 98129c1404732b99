#pragma once
// A counting semaphore for coroutines, first come first served.
#include <cstddef>
#include <memory>
#include <optional>
#include <zolt/core/task.hpp>

namespace zolt {

// Waiters are served strictly in arrival order: a request that does not fit yet holds back the
// smaller ones behind it, so a large request is never starved. Thread-safe: any thread and any
// executor may acquire and release. Waiters resume on their own executors.
//
// A wait cancelled through the coroutine's cancellation slot leaves the queue, takes nothing and
// throws system_error(operation_aborted). Permits handed to a waiter that never gets to run are
// given back. Destroying the semaphore ends its waiters the same way.
class Semaphore {
  struct State;

 public:
  // Permits held by their owner, given back on destruction.
  class Permit {
   public:
    Permit() = default;
    Permit(Permit&& other) noexcept;
    Permit& operator=(Permit&& other) noexcept;
    ~Permit();

    std::size_t count() const { return count_; }
    explicit operator bool() const { return count_ > 0; }
    // Gives the permits back now.
    void release();

   private:
    friend class Semaphore;
    Permit(std::shared_ptr<State> state, std::size_t count);

    std::shared_ptr<State> state_;
    std::size_t count_ = 0;
  };

  explicit Semaphore(std::size_t permits);
  ~Semaphore();
  Semaphore(const Semaphore&) = delete;
  Semaphore& operator=(const Semaphore&) = delete;

  // Waits for `n` permits. Asking for more than will ever be available waits forever.
  Task<Permit> acquire(std::size_t n = 1);
  // Takes `n` permits only if that needs no wait and nobody is queued ahead.
  std::optional<Permit> try_acquire(std::size_t n = 1);
  // Adds `n` permits, serving queued waiters in order.
  void release(std::size_t n);
  std::size_t available() const;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace zolt
