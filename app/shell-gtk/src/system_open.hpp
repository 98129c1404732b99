#pragma once
// Hands an address to the desktop's default handler for its scheme.
#include <string_view>
#include <zolt/app/shell.hpp>

namespace zolt::shell {

app::ShellResult launch_default_handler(std::string_view uri);

}  // namespace zolt::shell
