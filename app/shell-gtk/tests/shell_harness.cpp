#include <gtk/gtk.h>

#include "display_environment.hpp"
#include "shell_harness.hpp"

namespace zolt::shell::testing {

namespace {

struct ScriptResult {
  bool done = false;
  nlohmann::json value;
};

// Owns a reference to the result, so a script that ends after its wait gave up writes nowhere
// stale.
void script_finished(GObject* view, GAsyncResult* result, gpointer data) {
  std::unique_ptr<std::shared_ptr<ScriptResult>> owned(
      static_cast<std::shared_ptr<ScriptResult>*>(data));
  ScriptResult* out = owned->get();
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view),
                                                                         result, &error);
  if (value == nullptr) {
    out->value = {{"thrown", error->message}};
    g_error_free(error);
  } else {
    char* json = jsc_value_to_json(value, 0);
    out->value = json != nullptr ? nlohmann::json::parse(json) : nlohmann::json();
    g_free(json);
    g_object_unref(value);
  }
  out->done = true;
}

}  // namespace

ShellHarness::ShellHarness() : context_(app::buildAppContext()) {
  ensure_display();
  shell_ = std::move(GtkShell::create().value());
  handlers.invoke = [this](app::IpcCall call) { answer(std::move(call)); };
}

ShellHarness::~ShellHarness() = default;

void ShellHarness::answer(app::IpcCall call) {
  {
    std::lock_guard lock(mutex_);
    calls_.push_back({call.command, call.args, call.window});
  }
  if (call.command == "echo") {
    repliers_.emplace_back([call = std::move(call)] { call.reply(call.args); });
  } else if (call.command == "fail") {
    call.reply(std::unexpected("no luck"));
  } else {
    call.reply(std::unexpected(app::command_not_found(call.command)));
  }
}

std::vector<RecordedCall> ShellHarness::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

int ShellHarness::run(std::function<void(ShellHarness&)> scenario) {
  auto user_setup = handlers.setup;
  auto user_exiting = handlers.exiting;
  handlers.setup = [this, scenario, user_setup]() -> std::expected<void, std::string> {
    if (user_setup) {
      if (auto done = user_setup(); !done) return done;
    }
    shell_->post_to_main([this, scenario] {
      if (wait_until([this] { return !webkit_web_view_is_loading(main_view()); })) {
        scenario(*this);
      }
      shell_->request_exit(0);
    });
    return {};
  };
  handlers.exiting = [this, user_exiting] {
    ++exits_seen;
    if (user_exiting) user_exiting();
  };
  return shell_->run(context_, handlers);
}

WebKitWebView* ShellHarness::main_view() const {
  GList* windows = gtk_window_list_toplevels();
  WebKitWebView* view = nullptr;
  for (GList* item = windows; item != nullptr && view == nullptr; item = item->next) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(item->data));
    if (child != nullptr && WEBKIT_IS_WEB_VIEW(child)) view = WEBKIT_WEB_VIEW(child);
  }
  g_list_free(windows);
  return view;
}

GtkWindow* ShellHarness::main_window() const {
  return GTK_WINDOW(gtk_widget_get_toplevel(GTK_WIDGET(main_view())));
}

nlohmann::json ShellHarness::page(const std::string& body) {
  auto result = std::make_shared<ScriptResult>();
  const std::string guarded =
      "try { " + body + " } catch (error) { return {thrown: String(error)}; }";
  webkit_web_view_call_async_javascript_function(main_view(), guarded.c_str(), -1, nullptr,
                                                 nullptr, nullptr, nullptr, script_finished,
                                                 new std::shared_ptr<ScriptResult>(result));
  if (!wait_until([&] { return result->done; })) return {{"thrown", "timed out"}};
  return result->value;
}

bool ShellHarness::wait_until(const std::function<bool()>& done,
                              std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  return true;
}

}  // namespace zolt::shell::testing
