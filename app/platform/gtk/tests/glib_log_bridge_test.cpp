#include <glib.h>
#include <gtest/gtest.h>

#include <zolt/platform/glib_log_bridge.hpp>
#include <zolt/testkit/log_capture.hpp>

namespace zolt::platform {
namespace {

TEST(GlibLogBridge, LibraryMessagesLandInTheLogWithTheirDomainAndLevel) {
  testkit::LogCapture capture;
  install_glib_log_bridge();
  install_glib_log_bridge();  // a second call changes nothing

  g_log("Gtk", G_LOG_LEVEL_WARNING, "widget %s lost", "tray");
  g_log("GLib-GIO", G_LOG_LEVEL_CRITICAL, "bus closed");
  g_log("WebKit", G_LOG_LEVEL_MESSAGE, "page loaded");
  g_log("WebKit", G_LOG_LEVEL_INFO, "cache ready");
  g_log("Gdk", G_LOG_LEVEL_DEBUG, "frame clock");
  g_log(nullptr, G_LOG_LEVEL_WARNING, "no domain");
  const GLogField structured[] = {{"GLIB_DOMAIN", "Pango", -1}, {"MESSAGE", "glyph missingXX", 13}};
  g_log_structured_array(G_LOG_LEVEL_WARNING, structured, G_N_ELEMENTS(structured));

  for (const char* tail :
       {"  WARN Gtk: widget tray lost", "ERROR GLib-GIO: bus closed", "  INFO WebKit: page loaded",
        "  INFO WebKit: cache ready", "DEBUG Gdk: frame clock", "  WARN GLib: no domain",
        "  WARN Pango: glyph missing"}) {
    EXPECT_EQ(capture.lines_with(tail).size(), 1u) << tail;
  }
}

}  // namespace
}  // namespace zolt::platform
