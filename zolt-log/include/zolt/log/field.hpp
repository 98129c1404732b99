#pragma once
// Named values of a log record: log::kv("ms", 2500), log::kv("error", text),
// log::kv("command", log::shown(name)). Numbers and booleans are written as they are, text in
// double quotes with escapes, shown values as they format themselves (fmt) without quotes.
#include <fmt/format.h>

#include <iterator>
#include <string_view>
#include <type_traits>

namespace zolt::log {

template <class T>
struct Shown {
  const T& value;
};

template <class T>
Shown<T> shown(const T& value) {
  return {value};
}

// Holds references: build fields in the emitting call itself.
template <class T>
struct Field {
  std::string_view name;
  const T& value;
};

template <class T>
Field<T> kv(std::string_view name, const T& value) {
  return {name, value};
}

namespace detail {

template <class T>
inline constexpr bool kIsShown = false;
template <class T>
inline constexpr bool kIsShown<Shown<T>> = true;

// Double quotes, backslashes and control characters escaped; everything else as it is.
void append_quoted(fmt::memory_buffer& out, std::string_view text);

template <class T>
void append_value(fmt::memory_buffer& out, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    out.append(std::string_view(value ? "true" : "false"));
  } else if constexpr (std::is_arithmetic_v<T>) {
    fmt::format_to(std::back_inserter(out), "{}", value);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    append_quoted(out, std::string_view(value));
  } else if constexpr (kIsShown<T>) {
    fmt::format_to(std::back_inserter(out), "{}", value.value);
  } else {
    static_assert(kIsShown<T>, "wrap the value in log::shown() to write it as it formats itself");
  }
}

// " name=value" for each field.
template <class... T>
void append_fields(fmt::memory_buffer& out, const Field<T>&... fields) {
  ((out.push_back(' '), out.append(fields.name), out.push_back('='),
    append_value(out, fields.value)),
   ...);
}

}  // namespace detail
}  // namespace zolt::log
