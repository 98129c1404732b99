#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <zolt/core/clock.hpp>

namespace zolt {
namespace {

class SystemClock final : public Clock {
 public:
  UtcTime now() const override {
    return std::chrono::floor<Milliseconds>(std::chrono::system_clock::now());
  }

  SteadyTime steady_now() const override { return std::chrono::steady_clock::now(); }

  // The timer's wait picks up the coroutine's cancellation slot through use_awaitable.
  Task<void> sleep_until(SteadyTime deadline) override {
    boost::asio::steady_timer timer(co_await boost::asio::this_coro::executor, deadline);
    co_await timer.async_wait(boost::asio::use_awaitable);
  }
};

}  // namespace

Task<void> Clock::sleep_for(Milliseconds duration) {
  co_await sleep_until(steady_now() + duration);
}

Clock& system_clock() {
  static SystemClock clock;
  return clock;
}

}  // namespace zolt
