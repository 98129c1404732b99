#pragma once
// Emitting through the process-wide pipeline, from any thread:
//   log::info("zolt_app_lib", "Dovra starting", log::kv("version", version));
// Values are formatted only when the filter lets the record through.
#include <string_view>
#include <zolt/log/field.hpp>
#include <zolt/log/level.hpp>
#include <zolt/log/pipeline.hpp>
#include <zolt/log/span.hpp>

namespace zolt::log {

template <class... T>
void event(Level level, std::string_view target, std::string_view message,
           const Field<T>&... fields) {
  if (Pipeline* pipeline = installed_pipeline()) pipeline->event(level, target, message, fields...);
}

template <class... T>
void trace(std::string_view target, std::string_view message, const Field<T>&... fields) {
  event(Level::Trace, target, message, fields...);
}
template <class... T>
void debug(std::string_view target, std::string_view message, const Field<T>&... fields) {
  event(Level::Debug, target, message, fields...);
}
template <class... T>
void info(std::string_view target, std::string_view message, const Field<T>&... fields) {
  event(Level::Info, target, message, fields...);
}
template <class... T>
void warn(std::string_view target, std::string_view message, const Field<T>&... fields) {
  event(Level::Warn, target, message, fields...);
}
template <class... T>
void error(std::string_view target, std::string_view message, const Field<T>&... fields) {
  event(Level::Error, target, message, fields...);
}

}  // namespace zolt::log
