#include <zolt/core/async_mutex.hpp>

namespace zolt {

Task<AsyncMutex::Guard> AsyncMutex::lock() { co_return Guard(co_await permit_.acquire()); }

std::optional<AsyncMutex::Guard> AsyncMutex::try_lock() {
  auto permit = permit_.try_acquire();
  if (!permit) return std::nullopt;
  return Guard(std::move(*permit));
}

Task<std::expected<AsyncMutex::Guard, TimedOut>> AsyncMutex::lock_for(Milliseconds timeout,
                                                                      Clock& clock) {
  if (auto guard = try_lock()) co_return std::move(*guard);
  co_return co_await with_timeout(lock(), timeout, clock);
}

}  // namespace zolt
