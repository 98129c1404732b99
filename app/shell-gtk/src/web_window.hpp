#pragma once
// One top-level window holding one web view of the shared context, built from its window
// settings. It reports what happens to it to its owner and otherwise only holds state.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>
#include <string_view>
#include <zolt/app/app_config.hpp>
#include <zolt/shell/event_subscriptions.hpp>

#include "script_reply.hpp"


namespace zolt::shell {

class WebWindow;

class WindowOwner {
 public:
  virtual ~WindowOwner() = default;
  // True cancels the close.
  virtual bool close_requested(WebWindow& window) = 0;
  // The window is gone; `window` is destroyed right after this returns.
  virtual void destroyed(WebWindow& window) = 0;
  // A bridge message; the owner answers `reply`.
  virtual void message(WebWindow& window, JSCValue* value, std::unique_ptr<ScriptReply> reply) = 0;
  // A link the user followed out of the application's origin.
  virtual void open_external(std::string_view url) = 0;
};

class WebWindow {
 public:
  // Creates the window hidden or shown as `config` says, and starts loading its page.
  WebWindow(WindowOwner& owner, WebKitWebContext* context, const app::WindowConfig& config);
  ~WebWindow();
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  const std::string& label() const { return label_; }
  GtkWindow* gtk_window() const;
  // The address of the document shown now.
  std::string_view page_uri() const;

  EventSubscriptions& subscriptions() { return subscriptions_; }
  // The page's outstanding request for events, answered and dropped by `hand_over_events`.
  void wait_for_events(std::unique_ptr<ScriptReply> reply);
  // Answers the outstanding request when there are pending events.
  void hand_over_events();

  // Shows the window; `present` also raises and focuses it.
  void show();
  void present();

  // Destroys the GTK window without asking the owner anything.
  void close_quietly();

 private:
  static gboolean on_message(WebKitUserContentManager*, JSCValue* value,
                             WebKitScriptMessageReply* reply, gpointer self);
  static gboolean on_delete(GtkWidget*, void*, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static void on_crashed(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                         gpointer self);

  void new_document();
  // Disconnects from the window and view; the GTK window, if any is left, for the caller.
  GtkWidget* detach();

  WindowOwner& owner_;
  std::string label_;
  // Moves the view from its off-screen holder into the window, once.
  void adopt_view();

  GtkWidget* window_ = nullptr;
  // Holds the view of a window made hidden, so the page renders (and its first frame comes)
  // before the window is shown: WebKit draws no frames for a view that is not on a screen.
  GtkWidget* holder_ = nullptr;
  WebKitWebView* view_ = nullptr;
  EventSubscriptions subscriptions_;
  std::unique_ptr<ScriptReply> waiting_;
};

}  // namespace zolt::shell
