#pragma once
// A named scope with fields that every record emitted inside it carries, outermost first:
//   log::Span span("reconcile", log::kv("account", id));
// Spans belong to the thread that opened them: open and close one on the same thread, never
// across a co_await.
#include <string>
#include <string_view>
#include <zolt/log/field.hpp>

namespace zolt::log {

class Span {
 public:
  template <class... T>
  explicit Span(std::string_view name, const Field<T>&... fields) {
    fmt::memory_buffer text;
    text.append(name);
    if constexpr (sizeof...(fields) > 0) {
      fmt::memory_buffer list;
      detail::append_fields(list, fields...);
      text.push_back('{');
      text.append(list.data() + 1, list.data() + list.size());  // without the leading space
      text.push_back('}');
    }
    text.push_back(':');
    enter(std::string(text.data(), text.size()));
  }
  ~Span();
  Span(const Span&) = delete;
  Span& operator=(const Span&) = delete;

  // What records on this thread show before their target: each open span's "name{fields}:",
  // then one space; nothing outside any span.
  static void append_open_spans(fmt::memory_buffer& out);

 private:
  static void enter(std::string header);
};

}  // namespace zolt::log
