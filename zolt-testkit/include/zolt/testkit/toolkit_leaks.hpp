#pragma once
// LeakSanitizer suppressions for the desktop toolkit's own libraries: fontconfig's font matching
// and JavaScriptCore's page globals keep memory for the life of the process that nothing frees
// or points to, and the program has no call to release it. Nothing of ours is among them.
#include <string_view>

namespace zolt::testkit {

inline constexpr std::string_view kToolkitLeakSuppressions =
    "leak:libfontconfig.so\n"
    "leak:libjavascriptcoregtk-4.1.so\n";

}  // namespace zolt::testkit
