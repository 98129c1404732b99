#include <zolt/app/app_services.hpp>
#include <zolt/app/run_events.hpp>
#include <zolt/core/runtime.hpp>
#include <zolt/log/log.hpp>
#include <zolt/store/audit.hpp>

namespace zolt::app {

Task<void> shutdown_work(std::shared_ptr<AppState> state) {
  store::NewAuditEvent stopped;
  stopped.actor = store::AuditActor::User;
  stopped.kind = "app.stopped";
  auto appended = co_await store::append_audit_event(state->store, std::move(stopped));
  (void)appended;  // a lost row at exit is not worth a line
  co_await store::store_close(state->store);
}

void on_exit_event(const StateRegistry& states, boost::asio::any_io_executor runtime) {
  auto state = states.find<AppState>();
  if (!state) return;
  state->shutdown.send(true);
  block_on(runtime, shutdown_work(state));
  log::info(kAppTarget, "Dovra stopped");
}

}  // namespace zolt::app
