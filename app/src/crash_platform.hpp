#pragma once
// What a crash report says about the build and the process.
#include <string>
#include <string_view>

namespace zolt::app {

inline constexpr std::string_view kCrashOs = "linux";
#if defined(__x86_64__)
inline constexpr std::string_view kCrashArch = "x86_64";
#elif defined(__aarch64__)
inline constexpr std::string_view kCrashArch = "aarch64";
#else
#error "name this processor architecture for crash reports"
#endif
// C++ failures do not carry the place they were raised at.
inline constexpr std::string_view kUnknownLocation = "unknown";

// The title, version and os lines of a report.
std::string crash_report_head(std::string_view version);

// The name every thread starts with: the process's own.
const std::string& process_name();

}  // namespace zolt::app
