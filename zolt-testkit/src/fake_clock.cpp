#include <boost/asio/async_result.hpp>
#include <boost/asio/post.hpp>
#include <utility>
#include <vector>
#include <zolt/testkit/fake_clock.hpp>

namespace zolt::testkit {

FakeClock::FakeClock(UtcTime wall_start, SteadyTime steady_start)
    : steady_(steady_start), wall_anchor_(wall_start), steady_anchor_(steady_start) {}

FakeClock::~FakeClock() {
  // The sleepers' cancellation handlers point at this clock; the completions themselves are
  // destroyed with the map, which unwinds their coroutines.
  for (auto& [deadline, sleeper] : sleepers_) sleeper.slot.clear();
}

UtcTime FakeClock::now() const {
  std::lock_guard lock(mutex_);
  return wall_anchor_ + std::chrono::floor<Milliseconds>(steady_ - steady_anchor_);
}

SteadyTime FakeClock::steady_now() const {
  std::lock_guard lock(mutex_);
  return steady_;
}

Task<void> FakeClock::sleep_until(SteadyTime deadline) {
  co_await boost::asio::async_initiate<decltype(boost::asio::use_awaitable),
                                       void(boost::system::error_code)>(
      [this, deadline](auto handler) {
        auto executor = boost::asio::get_associated_executor(handler);
        auto slot = boost::asio::get_associated_cancellation_slot(handler);
        start_sleep(deadline, Sleeper{0, std::move(handler), std::move(executor), slot});
      },
      boost::asio::use_awaitable);
}

void FakeClock::start_sleep(SteadyTime deadline, Sleeper sleeper) {
  std::unique_lock lock(mutex_);
  if (deadline <= steady_) {
    lock.unlock();
    complete(std::move(sleeper), {});
    return;
  }
  sleeper.id = next_id_++;
  if (sleeper.slot.is_connected()) {
    sleeper.slot.assign([this, id = sleeper.id](boost::asio::cancellation_type type) {
      if (type != boost::asio::cancellation_type::none) cancel_sleep(id);
    });
  }
  sleepers_.emplace(deadline, std::move(sleeper));
}

void FakeClock::cancel_sleep(std::uint64_t id) {
  std::unique_lock lock(mutex_);
  for (auto it = sleepers_.begin(); it != sleepers_.end(); ++it) {
    if (it->second.id == id) {
      Sleeper sleeper = std::move(sleepers_.extract(it).mapped());
      lock.unlock();
      complete(std::move(sleeper), boost::asio::error::operation_aborted);
      return;
    }
  }
}

void FakeClock::advance(Milliseconds step) { move_to(steady_now() + step); }

void FakeClock::set_wall(UtcTime wall) {
  std::lock_guard lock(mutex_);
  wall_anchor_ = wall;
  steady_anchor_ = steady_;
}

void FakeClock::move_to(SteadyTime target) {
  std::vector<Sleeper> due;
  {
    std::lock_guard lock(mutex_);
    if (target > steady_) steady_ = target;
    const auto end = sleepers_.upper_bound(steady_);
    for (auto it = sleepers_.begin(); it != end;) {
      due.push_back(std::move(sleepers_.extract(it++).mapped()));
    }
  }
  // Completions are posted outside the lock: a woken coroutine may sleep again at once.
  for (Sleeper& sleeper : due) complete(std::move(sleeper), {});
}

std::optional<SteadyTime> FakeClock::next_deadline() const {
  std::lock_guard lock(mutex_);
  if (sleepers_.empty()) return std::nullopt;
  return sleepers_.begin()->first;
}

void FakeClock::advance_and_run(boost::asio::io_context& io, Milliseconds step) {
  const auto run_ready = [&io] {
    io.restart();
    while (io.poll() != 0) {
    }
  };
  run_ready();
  const SteadyTime target = steady_now() + step;
  for (auto next = next_deadline(); next && *next <= target; next = next_deadline()) {
    move_to(*next);
    run_ready();
  }
  move_to(target);
  run_ready();
}

std::size_t FakeClock::sleeper_count() const {
  std::lock_guard lock(mutex_);
  return sleepers_.size();
}

void FakeClock::complete(Sleeper sleeper, boost::system::error_code error) {
  auto executor = sleeper.executor;
  boost::asio::post(executor, [sleeper = std::move(sleeper), error]() mutable {
    // The slot belongs to the sleeper's coroutine: clear it on that coroutine's executor.
    sleeper.slot.clear();
    std::move(sleeper.completion)(error);
  });
}

}  // namespace zolt::testkit
