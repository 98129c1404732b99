#include <algorithm>
#include <cstdlib>
#include <utility>
#include <zolt/log/filter.hpp>
#include <zolt/core/utf8.hpp>

namespace zolt::log {
namespace {

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == y; });
}

// A directive's level, nullopt for "off"; false when the text names no level.
bool parse_level(std::string_view text, std::optional<Level>& level) {
  constexpr std::pair<std::string_view, Level> kNames[] = {{"trace", Level::Trace},
                                                           {"debug", Level::Debug},
                                                           {"info", Level::Info},
                                                           {"warn", Level::Warn},
                                                           {"error", Level::Error}};
  for (const auto& [name, named] : kNames) {
    if (equals_ignoring_case(text, name)) {
      level = named;
      return true;
    }
  }
  level.reset();
  return equals_ignoring_case(text, "off");
}

std::optional<Directive> parse_directive(std::string_view item) {
  const auto equals = item.find('=');
  const std::string_view target =
      equals == std::string_view::npos ? "" : trim(item.substr(0, equals));
  const std::string_view level_text =
      equals == std::string_view::npos ? item : trim(item.substr(equals + 1));
  if (equals != std::string_view::npos &&
      (target.empty() || target.find_first_of(" \t") != target.npos)) {
    return std::nullopt;
  }
  std::optional<Level> level;
  if (!parse_level(level_text, level)) return std::nullopt;
  return Directive{std::string(target), level};
}

}  // namespace

Filter::Filter(std::vector<Directive> directives) : directives_(std::move(directives)) {
  std::reverse(directives_.begin(), directives_.end());
  std::stable_sort(directives_.begin(), directives_.end(),
                   [](const auto& a, const auto& b) { return a.target.size() > b.target.size(); });
}

Filter Filter::defaults() {
  std::vector<Directive> directives{{"", Level::Info},
                                    {"zolt", Level::Debug},
                                    {std::string(kSqlTarget), Level::Warn},
                                    {std::string(kWebViewTarget), Level::Warn}};
  for (std::string_view target : kShellTargets)
    directives.push_back({std::string(target), Level::Warn});
  return Filter(std::move(directives));
}

std::optional<Filter> Filter::parse(std::string_view spec) {
  std::vector<Directive> directives;
  while (true) {
    const auto comma = spec.find(',');
    const std::string_view item = trim(spec.substr(0, comma));
    if (!item.empty()) {
      auto directive = parse_directive(item);
      if (!directive) return std::nullopt;
      directives.push_back(std::move(*directive));
    }
    if (comma == std::string_view::npos) break;
    spec.remove_prefix(comma + 1);
  }
  return Filter(std::move(directives));
}

Filter Filter::from_variable(const char* value) {
  if (value == nullptr || !is_valid_utf8(value)) return defaults();
  if (auto parsed = parse(value)) return std::move(*parsed);
  return defaults();
}

Filter Filter::from_environment() {
  return from_variable(std::getenv(std::string(kFilterVariable).c_str()));
}

bool Filter::enabled(Level level, std::string_view target) const {
  for (const Directive& directive : directives_) {
    if (target.starts_with(directive.target)) {
      return directive.level.has_value() && level >= *directive.level;
    }
  }
  return false;
}

std::optional<Level> Filter::max_level() const {
  std::optional<Level> most_verbose;
  for (const Directive& directive : directives_) {
    if (directive.level && (!most_verbose || *directive.level < *most_verbose)) {
      most_verbose = directive.level;
    }
  }
  return most_verbose;
}

}  // namespace zolt::log
