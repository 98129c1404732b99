#pragma once
// A content security policy as ordered directives, so the asset server can extend one directive
// (script-src) without parsing text.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::app {

struct CspDirective {
  std::string name;                  // "script-src"
  std::vector<std::string> sources;  // "'self'", "data:" ...
};

struct ContentSecurityPolicy {
  std::vector<CspDirective> directives;

  // "name source source; name source": directives in order, separated by "; ".
  std::string text() const;

  // The same policy with `sources` appended to its script-src directive.
  ContentSecurityPolicy with_script_sources(std::span<const std::string_view> sources) const;
};

}  // namespace zolt::app
