#pragma once
// Which records are written: a list of directives, each a level for every target or for the
// targets that begin with a given text. The directive with the longest matching target decides.
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <zolt/log/level.hpp>

namespace zolt::log {

inline constexpr std::string_view kFilterVariable = "ZOLT_LOG";
// Targets under which the libraries beneath us report: the SQL layer, the window shell (GLib
// log domains "GLib", "GLib-GIO", "Gtk", "Gdk") and the web view.
inline constexpr std::string_view kSqlTarget = "sqlite";
inline constexpr std::string_view kShellTargets[] = {"GLib", "Gtk", "Gdk"};
inline constexpr std::string_view kWebViewTarget = "WebKit";

struct Directive {
  std::string target;          // empty: every target
  std::optional<Level> level;  // nullopt: off
};

class Filter {
 public:
  // "info" everywhere, "zolt=debug" for the program's own components, warn for the libraries.
  static Filter defaults();
  // Comma-separated directives, empty items skipped; nullopt when any item does not parse.
  static std::optional<Filter> parse(std::string_view spec);
  // From the value of ZOLT_LOG (nullptr when it is not set): absent or not UTF-8 gives the
  // defaults, empty lets nothing pass, an unparsable value gives the defaults.
  static Filter from_variable(const char* value);
  static Filter from_environment();

  bool enabled(Level level, std::string_view target) const;
  // The most verbose level that passes for some target; nullopt when nothing passes at all.
  std::optional<Level> max_level() const;

 private:
  explicit Filter(std::vector<Directive> directives);
  std::vector<Directive> directives_;  // longest target first, later ones first among equals
};

}  // namespace zolt::log
