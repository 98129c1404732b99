#pragma once
// Crash reports: when the process dies on an uncaught exception, a terminate call or a fatal
// signal, a plain-text report goes into the crash folder (the 20 newest are kept) before the
// previous handler ends the process. The front end lists them with `crash_reports`.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <zolt/core/time.hpp>

namespace zolt::app {

inline constexpr std::size_t kKeptCrashReports = 20;
inline constexpr std::string_view kCrashFilePrefix = "crash-";
inline constexpr std::string_view kCrashReportTitle = "Dovra crash report";
inline constexpr std::string_view kNoCrashMessage = "(no message)";

struct CrashDetails {
  std::string message;                  // kNoCrashMessage when the failure carried no text
  std::optional<std::string> location;  // "file:line" when known
  std::string thread;                   // see current_thread_name
  std::string backtrace;                // one frame a line
};

// "crash-20260105-101502.123.txt": the UTC time to the millisecond, truncated.
std::string crash_file_name(PreciseTime at);
// The whole report, redacted, ending with one line feed.
std::string crash_report_text(std::string_view version, PreciseTime at,
                              const CrashDetails& details);
// Creates the folder, writes the report and keeps the newest kKeptCrashReports files; false when
// nothing could be written.
bool write_crash_report(const std::filesystem::path& folder, std::string_view version,
                        PreciseTime at, const CrashDetails& details);

struct CrashFile {
  std::filesystem::path path;
  PreciseTime modified;
};
// The files whose names begin with "crash-", newest first (stable for equal times); an
// unreadable folder gives none.
std::vector<CrashFile> list_crash_files(const std::filesystem::path& folder);

// The calling thread's name: "main" for the unnamed main thread, "unnamed" for another thread
// that kept the process's name.
std::string current_thread_name();
// The calling thread's stack, one frame a line.
std::string capture_backtrace();

// Installs the process-wide hook once: std::terminate and the fatal signals write a report into
// `crash_dir`, then run the handler that was there before.
void install_crash_hook(std::filesystem::path crash_dir, std::string version);

}  // namespace zolt::app
