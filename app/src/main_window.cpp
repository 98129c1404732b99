#include <zolt/app/main_window.hpp>

namespace zolt::app {

void focus_main_window(Shell& shell) {
  if (!shell.has_window(kMainWindow)) return;
  (void)shell.unminimize(kMainWindow);
  (void)shell.show(kMainWindow);
  (void)shell.focus(kMainWindow);
}

}  // namespace zolt::app
