#pragma once
// A test process's own X display and folders: an Xvfb server on a free display number, and
// XDG folders of its own so the web view's site data and the default-handler lookup stay inside
// the test. Set once, before GTK starts, and kept until the process ends.
#include <sys/types.h>

#include <zolt/testkit/temp_dir.hpp>

namespace zolt::shell::testing {

class DisplayEnvironment {
 public:
  DisplayEnvironment();
  ~DisplayEnvironment();
  DisplayEnvironment(const DisplayEnvironment&) = delete;
  DisplayEnvironment& operator=(const DisplayEnvironment&) = delete;

 private:
  testkit::TempDir home_;
  pid_t server_ = -1;
};

// The process's one environment, made on first use.
void ensure_display();

}  // namespace zolt::shell::testing
