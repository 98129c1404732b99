#pragma once
// A Clock that moves only when the test moves it, so a scenario of minutes runs in no time.
#include <boost/asio/any_completion_handler.hpp>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/system/error_code.hpp>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <zolt/core/clock.hpp>

namespace zolt::testkit {

// Wall time starts at `wall_start` and steady time at `steady_start`; both move together on
// advance(), and set_wall() jumps the wall clock alone (a day change, a clock correction).
//
// A sleeper completes when steady time reaches its deadline: advance() posts the completions of
// every due sleeper to the sleeper's own executor, in deadline order and, for equal deadlines, in
// the order the sleeps began. A cancelled sleep is removed at once and ends with
// operation_aborted; it never fires. Sleeping holds no work on the io_context's behalf beyond
// what co_spawn holds, so advance_and_run() can tell when everything is waiting.
//
// Thread-safe. Destroy the clock before the io_context its sleepers run on (declare it after):
// the coroutines still asleep are unwound through their executors.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(UtcTime wall_start, SteadyTime steady_start = SteadyTime{});
  ~FakeClock() override;
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  UtcTime now() const override;
  SteadyTime steady_now() const override;
  Task<void> sleep_until(SteadyTime deadline) override;

  void advance(Milliseconds step);
  void set_wall(UtcTime wall);

  // Runs io's ready handlers, then moves time forward by `step` one sleeper deadline at a time,
  // running io's ready handlers after each, so a coroutine that sleeps again on waking is woken
  // again if its new deadline still falls inside the step. Steady time equals each deadline when
  // its sleepers resume. io is polled, never blocked on: run it from this thread only.
  void advance_and_run(boost::asio::io_context& io, Milliseconds step);

  std::size_t sleeper_count() const;

 private:
  using Completion = boost::asio::any_completion_handler<void(boost::system::error_code)>;
  struct Sleeper {
    std::uint64_t id;
    Completion completion;
    boost::asio::any_io_executor executor;
    boost::asio::cancellation_slot slot;
  };

  void start_sleep(SteadyTime deadline, Sleeper sleeper);
  void cancel_sleep(std::uint64_t id);
  void move_to(SteadyTime target);
  std::optional<SteadyTime> next_deadline() const;
  static void complete(Sleeper sleeper, boost::system::error_code error);

  mutable std::mutex mutex_;
  SteadyTime steady_;
  // The wall clock reads wall_anchor_ plus the steady time elapsed since steady_anchor_.
  UtcTime wall_anchor_;
  SteadyTime steady_anchor_;
  std::multimap<SteadyTime, Sleeper> sleepers_;
  std::uint64_t next_id_ = 0;
};

}  // namespace zolt::testkit
