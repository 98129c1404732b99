#include <gio/gio.h>

#include "system_open.hpp"

namespace zolt::shell {

app::ShellResult launch_default_handler(std::string_view uri) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(std::string(uri).c_str(), nullptr, &error)) return {};
  std::string reason = error->message;
  g_error_free(error);
  return std::unexpected(reason);
}

}  // namespace zolt::shell
