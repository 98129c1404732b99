#include <gtk/gtk.h>

#include <filesystem>
#include <zolt/shell/app_origin.hpp>
#include <zolt/shell/gtk_shell.hpp>

#include "gtk_shell_impl.hpp"
#include "system_open.hpp"

namespace zolt::shell {

namespace {

std::unexpected<std::string> no_window(std::string_view label) {
  return std::unexpected("no window labelled " + std::string(label));
}

// Applies `change` to the window's GTK window, or fails when no such window is open.
template <class Change>
app::ShellResult with_window(const GtkShell::Impl& impl, std::string_view label, Change change) {
  WebWindow* window = impl.window(label);
  if (window == nullptr) return no_window(label);
  change(window->gtk_window());
  return {};
}

}  // namespace

std::expected<std::unique_ptr<GtkShell>, std::string> GtkShell::create() {
  if (!gtk_init_check(nullptr, nullptr)) {
    return std::unexpected("cannot open a display for Dovra's window: is DISPLAY set?");
  }
  return std::unique_ptr<GtkShell>(new GtkShell());
}

GtkShell::GtkShell() : impl_(std::make_unique<Impl>()) {}
GtkShell::~GtkShell() = default;

int GtkShell::run(const app::AppContext& context, app::ShellHandlers handlers) {
  return impl_->run(context, std::move(handlers));
}

std::vector<std::string> GtkShell::window_labels() const {
  std::vector<std::string> labels;
  for (const auto& [label, window] : impl_->windows()) labels.push_back(label);
  return labels;
}

bool GtkShell::has_window(std::string_view label) const { return impl_->window(label) != nullptr; }

app::ShellResult GtkShell::unminimize(std::string_view label) {
  return with_window(*impl_, label, [](GtkWindow* window) { gtk_window_deiconify(window); });
}

app::ShellResult GtkShell::show(std::string_view label) {
  WebWindow* window = impl_->window(label);
  if (window == nullptr) return no_window(label);
  window->show();
  return {};
}

app::ShellResult GtkShell::hide(std::string_view label) {
  return with_window(*impl_, label, [](GtkWindow* window) { gtk_widget_hide(GTK_WIDGET(window)); });
}

app::ShellResult GtkShell::focus(std::string_view label) {
  WebWindow* window = impl_->window(label);
  if (window == nullptr) return no_window(label);
  window->present();
  return {};
}

app::ShellResult GtkShell::set_fullscreen(std::string_view label, bool on) {
  return with_window(*impl_, label, [on](GtkWindow* window) {
    on ? gtk_window_fullscreen(window) : gtk_window_unfullscreen(window);
  });
}

void GtkShell::emit(std::string_view event, nlohmann::json payload) { impl_->emit(event, payload); }

app::ShellResult GtkShell::open_url(std::string_view url) {
  if (!is_external_link(url)) {
    return std::unexpected("only http, https, mailto and tel addresses open outside Dovra");
  }
  return launch_default_handler(url);
}

app::ShellResult GtkShell::open_path(std::string_view path) {
  std::filesystem::path target(path);
  if (!target.is_absolute()) return std::unexpected("not an absolute path: " + target.string());
  GFile* file = g_file_new_for_path(target.c_str());
  char* uri = g_file_get_uri(file);
  auto opened = launch_default_handler(uri);
  g_free(uri);
  g_object_unref(file);
  return opened;
}

void GtkShell::post_to_main(std::function<void()> work) { impl_->post(std::move(work)); }

void GtkShell::request_exit(int code) { impl_->request_exit(code); }

}  // namespace zolt::shell
