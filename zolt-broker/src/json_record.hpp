#pragma once
// Small pieces shared by the JSON writers of the broker records.
#include <nlohmann/json.hpp>
#include <optional>
#include <zolt/core/rfc3339.hpp>
#include <zolt/core/time.hpp>

namespace zolt::broker::detail {

// The value, or null when absent.
template <class Json, class T>
Json json_or_null(const std::optional<T>& value) {
  if (!value) return Json(nullptr);
  return Json(*value);
}

template <class Duration>
std::string json_time(std::chrono::sys_time<Duration> time) {
  return format_rfc3339(time);
}

}  // namespace zolt::broker::detail
