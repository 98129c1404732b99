#include <vector>
#include <zolt/log/span.hpp>

namespace zolt::log {
namespace {

std::vector<std::string>& open_spans() {
  thread_local std::vector<std::string> spans;
  return spans;
}

}  // namespace

void Span::enter(std::string header) { open_spans().push_back(std::move(header)); }

Span::~Span() { open_spans().pop_back(); }

void Span::append_open_spans(fmt::memory_buffer& out) {
  const auto& spans = open_spans();
  if (spans.empty()) return;
  for (const std::string& header : spans) out.append(header);
  out.push_back(' ');
}

}  // namespace zolt::log
