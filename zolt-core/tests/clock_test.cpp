#include <gtest/gtest.h>

#include <boost/asio/bind_cancellation_slot.hpp>
#include <boost/asio/cancellation_signal.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/system/system_error.hpp>
#include <exception>
#include <optional>
#include <zolt/core/clock.hpp>

namespace zolt {
namespace {

using namespace std::chrono_literals;

// The error a coroutine ended with: none for a normal end, the error code for a system_error.
std::optional<boost::system::error_code> error_of(std::exception_ptr e) {
  if (!e) return std::nullopt;
  try {
    std::rethrow_exception(e);
  } catch (const boost::system::system_error& error) {
    return error.code();
  }
}

TEST(SystemClock, SleepsOnTheSteadyClockAndIsCancellable) {
  boost::asio::io_context io;
  Clock& clock = system_clock();
  const SteadyTime start = clock.steady_now();
  std::optional<std::exception_ptr> short_sleep;
  std::optional<std::exception_ptr> long_sleep;
  boost::asio::cancellation_signal cancel;

  boost::asio::co_spawn(io, clock.sleep_for(5ms), [&](std::exception_ptr e) { short_sleep = e; });
  boost::asio::co_spawn(io, clock.sleep_for(1h),
                        boost::asio::bind_cancellation_slot(
                            cancel.slot(), [&](std::exception_ptr e) { long_sleep = e; }));
  boost::asio::co_spawn(
      io,
      [&]() -> Task<void> {
        co_await clock.sleep_for(10ms);
        cancel.emit(boost::asio::cancellation_type::terminal);
      },
      boost::asio::detached);
  io.run();

  ASSERT_TRUE(short_sleep && long_sleep);
  EXPECT_EQ(error_of(*short_sleep), std::nullopt);
  EXPECT_EQ(error_of(*long_sleep), boost::asio::error::operation_aborted);
  EXPECT_GE(clock.steady_now() - start, 10ms);
}

}  // namespace
}  // namespace zolt
