#include <glib-unix.h>

#include <csignal>
#include <filesystem>
#include <zolt/app/permissions.hpp>
#include <zolt/log/log.hpp>
#include <zolt/platform/paths.hpp>
#include <zolt/shell/app_origin.hpp>
#include <zolt/shell/bridge_protocol.hpp>

#include "asset_scheme.hpp"
#include "gtk_shell_impl.hpp"
#include "main_thread.hpp"
#include "system_open.hpp"

namespace zolt::shell {

namespace {

template <class... Cases>
struct Overloaded : Cases... {
  using Cases::operator()...;
};

std::string answer_text(const app::IpcReply& reply) {
  if (!reply) return error_answer(reply.error());
  return ok_answer(reply->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// Site data (storage the pages keep) beside the user's other files; a start without a home
// folder keeps it in memory, and setup then stops the program anyway.
WebKitWebsiteDataManager* website_data(const app::AppContext& context) {
  auto paths = platform::resolve_app_paths();
  if (!paths) return webkit_website_data_manager_new_ephemeral();
  auto cache = std::filesystem::path(g_get_user_cache_dir()) / context.identity.identifier;
  return webkit_website_data_manager_new(
      "base-data-directory", (paths->data_dir / "webview").c_str(), "base-cache-directory",
      (cache / "webview").c_str(), nullptr);
}

gboolean exit_on_signal(gpointer shell) {
  static_cast<GtkShell::Impl*>(shell)->request_exit(0);
  return G_SOURCE_CONTINUE;
}

}  // namespace

GtkShell::Impl::~Impl() {
  close_all_windows();
  if (web_context_ != nullptr) g_object_unref(web_context_);
  if (loop_ != nullptr) g_main_loop_unref(loop_);
}

int GtkShell::Impl::run(const app::AppContext& context, app::ShellHandlers handlers) {
  app_ = &context;
  handlers_ = std::move(handlers);
  loop_ = g_main_loop_new(nullptr, FALSE);
  create_web_context(context);
  for (const app::WindowConfig& config : context.windows) {
    if (!config.create_at_start) continue;
    windows_.emplace(config.label, std::make_unique<WebWindow>(*this, web_context_, config));
  }
  // Taken before setup, so a stop asked for during a long setup still ends in order.
  const guint signals[] = {g_unix_signal_add(SIGTERM, exit_on_signal, this),
                           g_unix_signal_add(SIGINT, exit_on_signal, this),
                           g_unix_signal_add(SIGHUP, exit_on_signal, this)};
  auto ready = handlers_.setup ? handlers_.setup() : std::expected<void, std::string>();
  if (ready) g_main_loop_run(loop_);
  for (guint source : signals) g_source_remove(source);
  if (!ready) {
    log::error(kShellTarget, "setup failed", log::kv("error", ready.error()));
    close_all_windows();
    return 1;
  }
  if (handlers_.exiting) handlers_.exiting();
  close_all_windows();
  return exit_code_;
}

void GtkShell::Impl::create_web_context(const app::AppContext& context) {
  WebKitWebsiteDataManager* data = website_data(context);
  web_context_ =
      WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data,
                                      nullptr));
  g_object_unref(data);
  register_asset_scheme(web_context_, context);
}

WebWindow* GtkShell::Impl::window(std::string_view label) const {
  auto found = windows_.find(label);
  return found == windows_.end() ? nullptr : found->second.get();
}

void GtkShell::Impl::close_all_windows() {
  auto closing = std::exchange(windows_, {});
  for (auto& [label, window] : closing) window->close_quietly();
}

void GtkShell::Impl::post(std::function<void()> work) {
  post_to_main_loop([alive = std::weak_ptr<char>(alive_), work = std::move(work)] {
    if (alive.lock()) work();
  });
}

void GtkShell::Impl::emit(std::string_view event, const nlohmann::json& payload) {
  Emission emission{std::string(event), event_envelope(event, payload)};
  std::lock_guard lock(emissions_mutex_);
  emissions_.push_back(std::move(emission));
  if (std::exchange(hand_over_posted_, true)) return;
  post([this] { hand_over_emissions(); });
}

void GtkShell::Impl::hand_over_emissions() {
  std::deque<Emission> emitted;
  {
    std::lock_guard lock(emissions_mutex_);
    emitted.swap(emissions_);
    hand_over_posted_ = false;
  }
  for (auto& [label, window] : windows_) {
    for (const Emission& emission : emitted) {
      window->subscriptions().offer(emission.event, emission.envelope);
    }
    window->hand_over_events();
  }
}

// The first request decides the exit code; the loop may see more before it stops.
void GtkShell::Impl::request_exit(int code) {
  post([this, code] {
    if (!std::exchange(exit_requested_, true)) exit_code_ = code;
    g_main_loop_quit(loop_);
  });
}

bool GtkShell::Impl::close_requested(WebWindow& window) {
  return handlers_.close_requested && handlers_.close_requested(window.label());
}

// The last window closed ends the program; while the application keeps its main window, a close
// of it only hides it and never gets here.
void GtkShell::Impl::destroyed(WebWindow& window) {
  auto found = windows_.find(window.label());
  if (found == windows_.end()) return;
  auto gone = std::move(found->second);
  windows_.erase(found);
  if (windows_.empty()) request_exit(0);
}

void GtkShell::Impl::message(WebWindow& window, JSCValue* value,
                             std::unique_ptr<ScriptReply> reply) {
  if (!is_app_uri(window.page_uri())) {
    log::warn(kShellTarget, "bridge call refused: the page is not the application's",
              log::kv("window", window.label()), log::kv("page", window.page_uri()));
    reply->answer(error_answer("only the application's own pages may call the back end"));
    return;
  }
  if (!jsc_value_is_string(value)) {
    reply->answer(error_answer("the bridge message is not a JSON text"));
    return;
  }
  char* text = jsc_value_to_string(value);
  std::string owned(text);
  g_free(text);
  answer_bridge_call(window, owned, std::move(reply));
}

void GtkShell::Impl::answer_bridge_call(WebWindow& window, std::string_view text,
                                        std::unique_ptr<ScriptReply> reply) {
  auto request = parse_bridge_message(text);
  if (!request) {
    reply->answer(error_answer(request.error()));
    return;
  }
  std::visit(
      Overloaded{
          [&](InvokeRequest& invoke) {
            if (!handlers_.invoke) {
              reply->answer(error_answer(app::command_not_found(invoke.command)));
              return;
            }
            auto shared = share_across_threads(std::move(reply));
            app::IpcCall call{
                .command = std::move(invoke.command),
                .args = std::move(invoke.args),
                .window = window.label(),
                .reply = [shared](app::IpcReply answer) {
                  answer_from_any_thread(shared, answer_text(answer));
                },
            };
            handlers_.invoke(std::move(call));
          },
          [&](ListenRequest& listen) {
            if (!allowed(window, "event.listen")) {
              reply->answer(error_answer(app::refusal_error("event.listen")));
              return;
            }
            auto id = window.subscriptions().listen(std::move(listen.event));
            reply->answer(ok_answer(std::to_string(id)));
          },
          [&](UnlistenRequest& unlisten) {
            if (!allowed(window, "event.unlisten")) {
              reply->answer(error_answer(app::refusal_error("event.unlisten")));
              return;
            }
            window.subscriptions().unlisten(unlisten.event, unlisten.id);
            reply->answer(ok_answer("null"));
          },
          [&](NextEventsRequest&) { window.wait_for_events(std::move(reply)); },
          [&](OpenLinkRequest& link) {
            if (!is_external_link(link.url)) {
              reply->answer(error_answer("only http, https, mailto and tel links open outside"));
              return;
            }
            open_external(link.url);
            reply->answer(ok_answer("null"));
          },
      },
      *request);
}

bool GtkShell::Impl::allowed(WebWindow& window, std::string_view operation) const {
  app::CallSource source{app::ExecutionContext::Local, window.label(), window.label()};
  return app::check_call(app_->permissions, operation, source) == app::CallVerdict::Allowed;
}

void GtkShell::Impl::open_external(std::string_view url) {
  if (auto opened = launch_default_handler(url); !opened) {
    log::warn(kShellTarget, "cannot open the link", log::kv("url", url),
              log::kv("error", opened.error()));
  }
}

}  // namespace zolt::shell
