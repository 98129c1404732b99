#include <pthread.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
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

struct IpcWatchdog::Running {
  boost::asio::io_context io;
  std::thread thread;

  ~Running() {
    io.stop();
    if (thread.joinable()) thread.join();
  }
};

IpcWatchdog::IpcWatchdog() = default;
IpcWatchdog::IpcWatchdog(IpcWatchdog&&) noexcept = default;
IpcWatchdog& IpcWatchdog::operator=(IpcWatchdog&&) noexcept = default;
IpcWatchdog::~IpcWatchdog() = default;

IpcWatchdog IpcWatchdog::start(std::shared_ptr<InFlightCalls> calls, Clock& clock, TimingLog log) {
  auto running = std::make_unique<Running>();
  boost::asio::co_spawn(running->io, ipc_watchdog_loop(std::move(calls), clock, std::move(log)),
                        boost::asio::detached);
  try {
    running->thread = std::thread([&io = running->io] {
      pthread_setname_np(pthread_self(), "ipc-watch");
      io.run();
    });
  } catch (const std::system_error&) {
    return {};
  }
  IpcWatchdog watchdog;
  watchdog.running_ = std::move(running);
  return watchdog;
}

}  // namespace zolt::app
