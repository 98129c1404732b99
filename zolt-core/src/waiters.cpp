#include <boost/asio/error.hpp>
#include <zolt/core/detail/waiters.hpp>

namespace zolt::detail {

void Wakeable::close() {
  std::unique_lock lock(mutex);
  closed = true;
  auto sleepers = take_sleepers();
  lock.unlock();
  wake(std::move(sleepers));
}

void Wakeable::wake(std::vector<Sleeper> sleepers) {
  for (auto& sleeper : sleepers) std::move(sleeper)(error_code{});
}

void Wakeable::cancel_sleeper(std::uint64_t id) {
  std::unique_lock lock(mutex);
  auto sleeper = sleepers_.remove(id);
  lock.unlock();
  if (sleeper) std::move (*sleeper)(boost::asio::error::operation_aborted);
}

Task<void> wait_for_wake(std::shared_ptr<Wakeable> state, std::function<bool()> ready) {
  const auto id = state->sleepers_.reserve_id();
  auto wait = suspend<void(error_code)>(
      state, &Wakeable::cancel_sleeper, id,
      [state, id, ready = std::move(ready)](Wakeable::Sleeper sleeper) mutable {
        std::unique_lock lock(state->mutex);
        if (!ready()) {
          state->sleepers_.push(id, std::move(sleeper));
          return;
        }
        lock.unlock();
        std::move(sleeper)(error_code{});
      });
  co_await std::move(wait);
}

}  // namespace zolt::detail
