#pragma once
// Routes what GLib, GTK, WebKitGTK and every other library logging through GLib report into our
// log pipeline instead of the console. The log domain is the target ("Gtk", "GLib-GIO",
// "WebKit"; "GLib" for messages without a domain), so the filter's directives for the window
// shell and the web view apply. Levels: error and critical are ERROR, warning WARN, message and
// info INFO, debug DEBUG.
namespace zolt::platform {

// Installs the bridge for the whole process; later calls do nothing. Any thread.
void install_glib_log_bridge();

}  // namespace zolt::platform
