#pragma once
#include <zolt/app/shell.hpp>

namespace zolt::app {

// Unminimizes, shows and focuses the window "main", each step tried whatever the one before
// answered; does nothing when the window is not open. Main thread.
void focus_main_window(Shell& shell);

}  // namespace zolt::app
