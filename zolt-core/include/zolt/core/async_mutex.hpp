#pragma once
// A mutex for coroutines, first come first served.
#include <expected>
#include <optional>
#include <zolt/core/clock.hpp>
#include <zolt/core/semaphore.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/timeout.hpp>

namespace zolt {

// Waiters acquire in arrival order. Thread-safe: coroutines on any executor, strand or thread
// may lock it; each resumes on its own executor. A wait cancelled through the coroutine's
// cancellation slot leaves the queue, never holds the lock and throws
// system_error(operation_aborted); a lock handed to a waiter that is cancelled or destroyed
// before it runs passes on to the next waiter. Destroying the mutex ends its waiters the same way.
class AsyncMutex {
 public:
  // Holds the lock until destroyed or unlocked.
  class Guard {
   public:
    bool owns_lock() const { return static_cast<bool>(permit_); }
    void unlock() { permit_.release(); }

   private:
    friend class AsyncMutex;
    explicit Guard(Semaphore::Permit permit) : permit_(std::move(permit)) {}

    Semaphore::Permit permit_;
  };

  AsyncMutex() = default;
  AsyncMutex(const AsyncMutex&) = delete;
  AsyncMutex& operator=(const AsyncMutex&) = delete;

  Task<Guard> lock();
  // Takes the lock only if it is free and nobody is queued for it.
  std::optional<Guard> try_lock();
  // Waits at most `timeout` on `clock`. A free lock is taken even with a zero timeout.
  Task<std::expected<Guard, TimedOut>> lock_for(Milliseconds timeout, Clock& clock);

 private:
  Semaphore permit_{1};
};

}  // namespace zolt
