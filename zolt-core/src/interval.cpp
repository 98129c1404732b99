#include <stdexcept>
#include <utility>
#include <zolt/core/interval.hpp>

namespace zolt {

BurstInterval::BurstInterval(Clock& clock, Milliseconds period)
    : clock_(clock), period_(period), next_(clock.steady_now()) {
  if (period <= Milliseconds::zero())
    throw std::invalid_argument("interval period must be positive");
}

Task<SteadyTime> BurstInterval::tick() {
  if (clock_.steady_now() < next_) co_await clock_.sleep_until(next_);
  co_return std::exchange(next_, next_ + period_);
}

}  // namespace zolt
