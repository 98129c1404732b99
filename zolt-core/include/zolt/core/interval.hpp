#pragma once
// A periodic ticker on the injected Clock.
#include <zolt/core/clock.hpp>
#include <zolt/core/task.hpp>

namespace zolt {

// Ticks fall due at start, start + period, start + 2 * period ... where start is the moment of
// construction. The schedule never slips: when the consumer comes late, the ticks it missed are
// delivered in a burst, each tick() returning at once until it has caught up.
class BurstInterval {
 public:
  // Throws std::invalid_argument for a period that is not positive.
  BurstInterval(Clock& clock, Milliseconds period);

  // Waits for the next tick and returns the instant it was due. A cancelled wait throws
  // system_error(operation_aborted) and consumes no tick.
  Task<SteadyTime> tick();

 private:
  Clock& clock_;
  Milliseconds period_;
  SteadyTime next_;
};

}  // namespace zolt
