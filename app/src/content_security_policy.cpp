#include <zolt/app/content_security_policy.hpp>

namespace zolt::app {

std::string ContentSecurityPolicy::text() const {
  std::string text;
  for (const auto& directive : directives) {
    if (!text.empty()) text += "; ";
    text += directive.name;
    for (const auto& source : directive.sources) text += " " + source;
  }
  return text;
}

ContentSecurityPolicy ContentSecurityPolicy::with_script_sources(
    std::span<const std::string_view> sources) const {
  ContentSecurityPolicy policy = *this;
  for (auto& directive : policy.directives) {
    if (directive.name == "script-src")
      directive.sources.insert(directive.sources.end(), sources.begin(), sources.end());
  }
  return policy;
}

}  // namespace zolt::app
