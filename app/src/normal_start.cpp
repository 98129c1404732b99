#include "normal_start.hpp"

#include <memory>
#include <utility>
#include <zolt/app/app_state.hpp>
#include <zolt/app/ui_readiness.hpp>
#include <zolt/core/runtime.hpp>
#include <zolt/log/log.hpp>
#include <zolt/store/audit.hpp>
#include <zolt/store/security_commands.hpp>

namespace zolt::app {
namespace {

Task<void> record_app_start(store::Store store, std::string version, bool autostart) {
  store::NewAuditEvent event;
  event.actor = store::AuditActor::System;
  event.kind = "app.started";
  event.details = {{"version", std::move(version)}, {"autostart", autostart}};
  auto append = store::append_audit_event(std::move(store), std::move(event));
  auto appended = co_await std::move(append);
  if (!appended) {
    log::error(kAppTarget, "could not record app start in the audit log",
               log::kv("error", appended.error().text()));
  }
}

}  // namespace

void run_normal_start(NormalStart start) {
  auto calendar = std::make_shared<engine::MarketCalendar>();
  auto state = std::make_shared<AppState>(start.store, std::move(start.log_guard), start.app->paths,
                                          start.capture.started, start.capture.autostart,
                                          std::move(calendar), Watch<bool>(false));
  start.states.manage(state);

  const store::SecurityContext security(state->store, start.app_lock, *start.app->credentials,
                                        start.app->clock);
  block_on(start.runtime, store::apply_reset_password_file(security, state->data_dir));
  block_on(start.runtime, record_app_start(state->store, start.app->version, state->autostart));
  if (!state->autostart) start_reveal_timeout(start.runtime, state, start.app);
}

}  // namespace zolt::app
