#pragma once
// Desktop Entry files (freedesktop.org): the one we write to start at login, and the keys by
// which a desktop turns an entry off.
#include <filesystem>
#include <string>
#include <string_view>

namespace zolt::platform {

// An Exec value running `program` with `argument`: the program quoted as the Exec rules ask,
// percent signs doubled, then the string escapes of the file format applied.
std::string desktop_exec_value(const std::filesystem::path& program, std::string_view argument);

// A whole application entry named `name` whose Exec is `exec`.
std::string desktop_entry_text(std::string_view name, std::string_view exec);

// True when the entry's text turns it off: `Hidden=true` or `X-GNOME-Autostart-enabled=false`,
// as desktops write them when the user switches a start-up program off.
bool desktop_entry_switched_off(std::string_view text);

}  // namespace zolt::platform
