#pragma once
// Hands work to the GLib main loop of the process, from any thread.
#include <functional>

namespace zolt::shell {

// Runs `work` on the main thread from an idle source of the default main context, never inside
// this call, also when made on the main thread; calls made in order run in that order.
void post_to_main_loop(std::function<void()> work);

}  // namespace zolt::shell
