#include <pthread.h>

#include <boost/asio/io_context.hpp>
#include <system_error>
#include <thread>
#include <utility>
#include <zolt/app/ipc_watchdog.hpp>

namespace zolt::app {

Task<void> ipc_watchdog_loop(std::shared_ptr<InFlightCalls> calls, Clock& clock, TimingLog log) {
  for (;;) {
    co_await clock.sleep_for(kWatchdogPeriod);
    calls->watch(clock.steady_now(), log);
  }
}

void start_ipc_watchdog(std::shared_ptr<InFlightCalls> calls, Clock& clock, TimingLog log) {
  try {
    std::thread watchdog([calls = std::move(calls), &clock, log = std::move(log)]() mutable {
      pthread_setname_np(pthread_self(), "ipc-watch");
      boost::asio::io_context io;
      boost::asio::co_spawn(io, ipc_watchdog_loop(std::move(calls), clock, std::move(log)),
                            boost::asio::detached);
      io.run();
    });
    watchdog.detach();
  } catch (const std::system_error&) {
  }
}

}  // namespace zolt::app
