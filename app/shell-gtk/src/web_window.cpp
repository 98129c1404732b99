#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "page_scripts.hpp"
#include "web_window.hpp"
#include <zolt/log/log.hpp>
#include <zolt/shell/app_origin.hpp>
#include <zolt/shell/bridge_protocol.hpp>
#include <zolt/shell/gtk_shell.hpp>

namespace zolt::shell {

namespace {

void apply_geometry(GtkWindow* window, const app::WindowConfig& config) {
  gtk_window_set_title(window, config.title.c_str());
  gtk_window_set_default_size(window, config.size.width, config.size.height);
  if (config.centered) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  GdkGeometry limits{};
  int hints = 0;
  if (config.min_size) {
    limits.min_width = config.min_size->width;
    limits.min_height = config.min_size->height;
    hints |= GDK_HINT_MIN_SIZE;
  }
  if (config.max_size) {
    limits.max_width = config.max_size->width;
    limits.max_height = config.max_size->height;
    hints |= GDK_HINT_MAX_SIZE;
  }
  if (hints != 0) gtk_window_set_geometry_hints(window, nullptr, &limits, GdkWindowHints(hints));
}

void apply_behaviour(GtkWindow* window, const app::WindowConfig& config) {
  gtk_window_set_resizable(window, config.resizable);
  gtk_window_set_deletable(window, config.closable);
  gtk_window_set_decorated(window, config.decorations);
  gtk_window_set_keep_above(window, config.always_on_top);
  gtk_window_set_keep_below(window, config.always_on_bottom);
  gtk_window_set_skip_taskbar_hint(window, config.skip_taskbar);
  gtk_window_set_accept_focus(window, config.focusable);
  gtk_window_set_focus_on_map(window, config.focus);
  if (config.maximized) gtk_window_maximize(window);
  if (config.fullscreen) gtk_window_fullscreen(window);
}

WebKitSettings* view_settings(const app::WindowConfig& config) {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_javascript(settings, !config.scripts_disabled);
  // The context's browser arguments ask for no GPU; WebKitGTK's form of that is to never use
  // hardware acceleration.
  if (config.additional_browser_args.find("--disable-gpu") != std::string::npos) {
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  return settings;
}

// Every navigation stays on the application's origin. A link the user clicks out of it goes to
// the system's default handler when its scheme is one the link opener hands over.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer data) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && is_app_uri(uri)) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  bool user_link = webkit_navigation_action_get_navigation_type(action) ==
                       WEBKIT_NAVIGATION_TYPE_LINK_CLICKED &&
                   webkit_navigation_action_is_user_gesture(action);
  if (user_link && is_external_link(uri)) static_cast<WindowOwner*>(data)->open_external(uri);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace

WebWindow::WebWindow(WindowOwner& owner, WebKitWebContext* context,
                     const app::WindowConfig& config)
    : owner_(owner), label_(config.label) {
  WebKitUserContentManager* scripts = webkit_user_content_manager_new();
  add_page_scripts(scripts);
  const std::string channel(kBridgeChannel);
  g_signal_connect(scripts, ("script-message-with-reply-received::" + channel).c_str(),
                   G_CALLBACK(&WebWindow::on_message), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(scripts, channel.c_str(),
                                                                        nullptr);
  WebKitSettings* settings = view_settings(config);
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                       "user-content-manager", scripts, "settings", settings,
                                       nullptr));
  g_object_unref(settings);
  g_object_unref(scripts);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), &owner_);
  g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_crashed), this);

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  apply_geometry(GTK_WINDOW(window_), config);
  apply_behaviour(GTK_WINDOW(window_), config);
  gtk_widget_show(GTK_WIDGET(view_));
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
  if (config.visible) {
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    gtk_widget_show(window_);
  } else {
    holder_ = gtk_offscreen_window_new();
    gtk_window_set_default_size(GTK_WINDOW(holder_), config.size.width, config.size.height);
    gtk_container_add(GTK_CONTAINER(holder_), GTK_WIDGET(view_));
    gtk_widget_show(holder_);
  }
  webkit_web_view_load_uri(view_, app_page_uri(config.page).c_str());
}

WebWindow::~WebWindow() { close_quietly(); }

GtkWindow* WebWindow::gtk_window() const { return GTK_WINDOW(window_); }

std::string_view WebWindow::page_uri() const {
  const char* uri = view_ != nullptr ? webkit_web_view_get_uri(view_) : nullptr;
  return uri != nullptr ? uri : "";
}

void WebWindow::wait_for_events(std::unique_ptr<ScriptReply> reply) {
  // A page has one request outstanding; a second one replaces the first, which gets nothing.
  if (waiting_) waiting_->answer(events_answer({}));
  waiting_ = std::move(reply);
  hand_over_events();
}

void WebWindow::hand_over_events() {
  if (!waiting_ || !subscriptions_.has_pending()) return;
  waiting_->answer(events_answer(subscriptions_.take()));
  waiting_.reset();
}

void WebWindow::adopt_view() {
  if (holder_ == nullptr || view_ == nullptr) return;
  GtkWidget* view = GTK_WIDGET(g_object_ref(view_));
  gtk_container_remove(GTK_CONTAINER(holder_), view);
  gtk_container_add(GTK_CONTAINER(window_), view);
  g_object_unref(view);
  gtk_widget_destroy(std::exchange(holder_, nullptr));
}

void WebWindow::show() {
  adopt_view();
  gtk_widget_show(window_);
}

void WebWindow::present() {
  adopt_view();
  gtk_window_present(GTK_WINDOW(window_));
}

void WebWindow::close_quietly() {
  if (GtkWidget* window = detach()) gtk_widget_destroy(window);
}

GtkWidget* WebWindow::detach() {
  waiting_.reset();
  if (window_ == nullptr) return nullptr;
  g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view_), this);
  g_signal_handlers_disconnect_by_data(view_, this);
  g_signal_handlers_disconnect_by_data(view_, &owner_);
  g_signal_handlers_disconnect_by_data(window_, this);
  view_ = nullptr;
  if (holder_ != nullptr) gtk_widget_destroy(std::exchange(holder_, nullptr));
  return std::exchange(window_, nullptr);
}

void WebWindow::new_document() {
  subscriptions_.clear();
  waiting_.reset();
}

gboolean WebWindow::on_message(WebKitUserContentManager*, JSCValue* value,
                               WebKitScriptMessageReply* reply, gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  window->owner_.message(*window, value, std::make_unique<ScriptReply>(value, reply));
  return TRUE;
}

gboolean WebWindow::on_delete(GtkWidget*, void*, gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  return window->owner_.close_requested(*window) ? TRUE : FALSE;
}

void WebWindow::on_destroy(GtkWidget*, gpointer self) {
  auto* window = static_cast<WebWindow*>(self);
  window->detach();
  window->owner_.destroyed(*window);
}

void WebWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<WebWindow*>(self)->new_document();
}

void WebWindow::on_crashed(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                           gpointer self) {
  log::error(kShellTarget, "the web view's process ended; reloading the page",
             log::kv("window", static_cast<WebWindow*>(self)->label_), log::kv("reason", static_cast<int>(reason)));
  webkit_web_view_reload(view);
}

}  // namespace zolt::shell
