#include <glib.h>

#include "main_thread.hpp"

namespace zolt::shell {

namespace {

gboolean run_once(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void destroy(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

// An idle source attached to the default context explicitly: g_main_context_invoke would run
// the work on the calling thread whenever it can acquire the context, which a worker thread can
// while the main thread is busy outside the loop.
void post_to_main_loop(std::function<void()> work) {
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, run_once, new std::function<void()>(std::move(work)), destroy);
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

}  // namespace zolt::shell
