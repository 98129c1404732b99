#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <zolt/log/filter.hpp>

namespace zolt::log {
namespace {

constexpr const char* kAbsent = nullptr;

TEST(LogFilter, DirectivesOfTheVariable) {
  struct Case {
    const char* variable;
    Level level;
    const char* target;
    bool passes;
  };
  for (auto [variable, level, target, passes] : std::initializer_list<Case>{
           {kAbsent, Level::Info, "hyper::client", true},
           {kAbsent, Level::Debug, "hyper::client", false},
           {kAbsent, Level::Debug, "zolt_engine::trader", true},
           {kAbsent, Level::Trace, "zolt_engine::trader", false},
           {kAbsent, Level::Debug, "sqlite", false},
           {kAbsent, Level::Info, "Gtk", false},
           {kAbsent, Level::Info, "GLib-GIO", false},
           {kAbsent, Level::Warn, "Gtk", true},
           {kAbsent, Level::Info, "WebKit", false},
           // The value replaces the defaults as a whole.
           {"warn", Level::Info, "zolt_app_lib", false},
           {"warn", Level::Warn, "zolt_app_lib", true},
           // One unparsable item: the defaults apply.
           {"warn,zolt=loud", Level::Debug, "zolt_engine::trader", true},
           {"zolt_engine", Level::Debug, "zolt_engine::trader", true},
           {"\xff", Level::Debug, "zolt_engine::trader", true},
           // Empty lets nothing pass; so does off.
           {"", Level::Error, "zolt_app_lib", false},
           {"off", Level::Error, "zolt_app_lib", false},
           // Empty items are skipped.
           {",, warn ,", Level::Warn, "x", true},
           {",, warn ,", Level::Info, "x", false},
           // The longest matching target decides; unmatched targets do not pass.
           {"info,zolt_engine=trace,zolt_engine::trader=off", Level::Trace,
            "zolt_engine::scheduler", true},
           {"info,zolt_engine=trace,zolt_engine::trader=off", Level::Error, "zolt_engine::trader",
            false},
           {"info,zolt_engine=trace,zolt_engine::trader=off", Level::Debug, "zolt_app_lib", false},
           {"zolt=debug", Level::Error, "hyper", false},
       }) {
    EXPECT_EQ(Filter::from_variable(variable).enabled(level, target), passes)
        << (variable ? variable : "(absent)") << " " << target;
  }
}

TEST(LogFilter, MostVerboseLevelLetThrough) {
  struct Case {
    const char* variable;
    std::optional<Level> want;
  };
  for (auto [variable, want] :
       std::initializer_list<Case>{{kAbsent, Level::Debug},
                                   {"warn", Level::Warn},
                                   {"warn,zolt_app_lib=trace", Level::Trace},
                                   {"", std::nullopt},
                                   {"off", std::nullopt}}) {
    EXPECT_EQ(Filter::from_variable(variable).max_level(), want)
        << (variable ? variable : "(absent)");
  }
}

}  // namespace
}  // namespace zolt::log
