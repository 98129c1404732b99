#pragma once
// The second half of start-up, once the database is open: the shared calendar and shutdown
// signal, the application state, a pending password reset, the start record and the reveal
// time-out.
#include <boost/asio/any_io_executor.hpp>
#include <memory>
#include <zolt/app/app_services.hpp>
#include <zolt/app/ipc_state_registry.hpp>
#include <zolt/app/setup.hpp>
#include <zolt/log/pipeline.hpp>
#include <zolt/store/app_lock.hpp>
#include <zolt/store/store.hpp>

namespace zolt::app {

struct NormalStart {
  Shell& shell;
  StateRegistry& states;
  boost::asio::any_io_executor runtime;
  SetupCapture capture;
  std::shared_ptr<AppServices> app;
  store::AppLock& app_lock;
  store::Store store;
  log::LogGuard log_guard;
};

void run_normal_start(NormalStart start);

}  // namespace zolt::app
