#include "desktop_entry.hpp"

#include <fmt/format.h>

namespace zolt::platform {
namespace {

// Inside a double-quoted Exec argument these four characters take a backslash.
std::string quote_exec_argument(std::string_view argument) {
  std::string quoted = "\"";
  for (char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted.push_back('\\');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}

// Field codes start with '%', so a literal one is written twice.
std::string double_percent_signs(std::string_view text) {
  std::string out;
  for (char c : text) {
    out.push_back(c);
    if (c == '%') out.push_back('%');
  }
  return out;
}

// The escapes of every string value, applied after the Exec quoting (so a backslash in a
// quoted argument ends up as four).
std::string escape_string_value(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

bool has_line(std::string_view text, std::string_view wanted) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == wanted) return true;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace

std::string desktop_exec_value(const std::filesystem::path& program, std::string_view argument) {
  const std::string command =
      fmt::format("{} {}", quote_exec_argument(program.string()), quote_exec_argument(argument));
  return escape_string_value(double_percent_signs(command));
}

std::string desktop_entry_text(std::string_view name, std::string_view exec) {
  return fmt::format(
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name={}\n"
      "Exec={}\n"
      "Terminal=false\n"
      "X-GNOME-Autostart-enabled=true\n",
      name, exec);
}

bool desktop_entry_switched_off(std::string_view text) {
  return has_line(text, "Hidden=true") || has_line(text, "X-GNOME-Autostart-enabled=false");
}

}  // namespace zolt::platform
