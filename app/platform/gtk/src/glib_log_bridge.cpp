#include <glib.h>

#include <mutex>
#include <string_view>
#include <zolt/log/log.hpp>
#include <zolt/platform/glib_log_bridge.hpp>

namespace zolt::platform {
namespace {

constexpr std::string_view kNoDomainTarget = "GLib";

log::Level level_of(GLogLevelFlags flags) {
  if ((flags & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL)) != 0) return log::Level::Error;
  if ((flags & G_LOG_LEVEL_WARNING) != 0) return log::Level::Warn;
  if ((flags & (G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO)) != 0) return log::Level::Info;
  return log::Level::Debug;
}

// A field's value is text of the given length, or NUL-terminated when the length is negative.
std::string_view field_text(const GLogField& field) {
  const auto* text = static_cast<const char*>(field.value);
  if (text == nullptr) return {};
  return field.length < 0 ? std::string_view(text)
                          : std::string_view(text, static_cast<std::size_t>(field.length));
}

GLogWriterOutput write_to_pipeline(GLogLevelFlags flags, const GLogField* fields, gsize count,
                                   gpointer) {
  std::string_view target = kNoDomainTarget;
  std::string_view message;
  for (gsize i = 0; i < count; ++i) {
    const std::string_view key = fields[i].key;
    if (key == "MESSAGE") {
      message = field_text(fields[i]);
    } else if (key == "GLIB_DOMAIN") {
      if (auto domain = field_text(fields[i]); !domain.empty()) target = domain;
    }
  }
  log::event(level_of(flags), target, message);
  return G_LOG_WRITER_HANDLED;
}

}  // namespace

void install_glib_log_bridge() {
  // GLib aborts when a writer is set twice.
  static std::once_flag installed;
  std::call_once(installed, [] { g_log_set_writer_func(write_to_pipeline, nullptr, nullptr); });
}

}  // namespace zolt::platform
