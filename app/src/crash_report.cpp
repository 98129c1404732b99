#include <execinfo.h>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <system_error>
#include <zolt/app/crash_hook.hpp>
#include <zolt/core/rfc3339.hpp>
#include <zolt/core/utf8.hpp>
#include <zolt/log/redact.hpp>

#include "crash_platform.hpp"

namespace zolt::app {
namespace {

constexpr int kMaxFrames = 128;

// Every file beyond the newest kKeptCrashReports; a failed deletion is skipped.
void prune_crash_files(const std::filesystem::path& folder) {
  const auto files = list_crash_files(folder);
  for (std::size_t i = kKeptCrashReports; i < files.size(); ++i) {
    std::error_code ignored;
    std::filesystem::remove(files[i].path, ignored);
  }
}

}  // namespace

std::string crash_file_name(PreciseTime at) {
  const auto ms = std::chrono::floor<std::chrono::milliseconds>(at);
  const auto seconds = std::chrono::floor<std::chrono::seconds>(ms);
  return fmt::format("{}{:%Y%m%d-%H%M%S}.{:03}.txt", kCrashFilePrefix, seconds,
                     (ms - seconds).count());
}

std::string crash_report_head(std::string_view version) {
  return fmt::format("{}\nversion: {}\nos: {} {}\n", kCrashReportTitle, version, kCrashOs,
                     kCrashArch);
}

std::string crash_report_text(std::string_view version, PreciseTime at,
                              const CrashDetails& details) {
  std::string text = crash_report_head(version);
  text += fmt::format("time: {}\nthread: {}\nlocation: {}\nmessage: {}\n\nbacktrace:\n{}",
                      format_rfc3339(at, UtcSuffix::PlusZero), details.thread,
                      details.location.value_or(std::string(kUnknownLocation)), details.message,
                      details.backtrace);
  if (!text.ends_with('\n')) text.push_back('\n');
  return log::redact_text(std::move(text));
}

bool write_crash_report(const std::filesystem::path& folder, std::string_view version,
                        PreciseTime at, const CrashDetails& details) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;
  std::ofstream file(folder / crash_file_name(at), std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file << crash_report_text(version, at, details);
  file.close();
  if (!file) return false;
  prune_crash_files(folder);
  return true;
}

std::vector<CrashFile> list_crash_files(const std::filesystem::path& folder) {
  std::vector<CrashFile> files;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return files;
  for (const auto& entry : entries) {
    const std::string name = to_valid_utf8(entry.path().filename().string());
    if (!name.starts_with(kCrashFilePrefix)) continue;
    std::error_code unreadable;
    const auto modified = entry.last_write_time(unreadable);
    if (unreadable) continue;
    files.push_back({entry.path(), std::chrono::time_point_cast<std::chrono::nanoseconds>(
                                       std::chrono::file_clock::to_sys(modified))});
  }
  std::ranges::stable_sort(files, std::greater{}, &CrashFile::modified);
  return files;
}

std::string current_thread_name() {
  if (::getpid() == static_cast<pid_t>(::syscall(SYS_gettid))) return "main";
  std::array<char, 16> name{};
  if (::pthread_getname_np(::pthread_self(), name.data(), name.size()) != 0) return "unnamed";
  const std::string thread(name.data());
  return thread.empty() || thread == process_name() ? "unnamed" : thread;
}

std::string capture_backtrace() {
  std::array<void*, kMaxFrames> frames{};
  const int count = ::backtrace(frames.data(), kMaxFrames);
  const std::unique_ptr<char*, decltype(&std::free)> symbols(
      ::backtrace_symbols(frames.data(), count), &std::free);
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += fmt::format("{:>4}: {}\n", i, symbols ? symbols.get()[i] : "?");
  }
  return text;
}

}  // namespace zolt::app
