#include "signal_safe_report.hpp"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <ctime>

#include <zolt/app/crash_hook.hpp>

#include "crash_platform.hpp"

namespace zolt::app {
namespace {

constexpr int kMaxFrames = 128;

// Text built in a fixed buffer; what does not fit is cut.
class FixedText {
 public:
  void add(std::string_view text) {
    for (char c : text) {
      if (size_ < buffer_.size() - 1) buffer_[size_++] = c;
    }
    buffer_[size_] = '\0';
  }
  // At least `width` digits, zero-padded.
  void add_number(std::uint64_t value, int width = 1) {
    std::array<char, 20> digits{};
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0 && count < 20);
    for (int pad = count; pad < width; ++pad) add("0");
    while (count > 0) add(std::string_view(&digits[--count], 1));
  }
  const char* c_str() const { return buffer_.data(); }
  std::string_view view() const { return {buffer_.data(), size_}; }

 private:
  std::array<char, 512> buffer_{};
  std::size_t size_ = 0;
};

struct CivilTime {
  std::int64_t year;
  unsigned month, day, hour, minute, second;
  std::uint32_t nanos;
};

// The calendar arithmetic of <chrono> allocates and locks nothing, so a signal handler may use it.
CivilTime civil_from(const timespec& at) {
  using namespace std::chrono;
  const sys_seconds instant{seconds{at.tv_sec}};
  const auto day = floor<days>(instant);
  const year_month_day date{day};
  const hh_mm_ss time{instant - day};
  return CivilTime{static_cast<int>(date.year()),
                   static_cast<unsigned>(date.month()),
                   static_cast<unsigned>(date.day()),
                   static_cast<unsigned>(time.hours().count()),
                   static_cast<unsigned>(time.minutes().count()),
                   static_cast<unsigned>(time.seconds().count()),
                   static_cast<std::uint32_t>(at.tv_nsec)};
}

void write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// 2026-01-05T10:15:02.123+00:00, the fraction in the fewest of 0, 3, 6 or 9 digits.
void add_rfc3339(FixedText& out, const CivilTime& t) {
  out.add_number(static_cast<std::uint64_t>(t.year), 4);
  out.add("-");
  out.add_number(t.month, 2);
  out.add("-");
  out.add_number(t.day, 2);
  out.add("T");
  out.add_number(t.hour, 2);
  out.add(":");
  out.add_number(t.minute, 2);
  out.add(":");
  out.add_number(t.second, 2);
  if (t.nanos != 0) {
    out.add(".");
    if (t.nanos % 1'000'000 == 0) {
      out.add_number(t.nanos / 1'000'000, 3);
    } else if (t.nanos % 1'000 == 0) {
      out.add_number(t.nanos / 1'000, 6);
    } else {
      out.add_number(t.nanos, 9);
    }
  }
  out.add("+00:00");
}

std::string_view signal_name(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGILL:
      return "SIGILL";
    case SIGABRT:
      return "SIGABRT";
    default:
      return "signal";
  }
}

}  // namespace

SignalSafeReport::SignalSafeReport(const std::filesystem::path& folder, std::string_view version,
                                   std::string process_name)
    : folder_(folder.string()),
      head_(crash_report_head(version)),
      process_name_(std::move(process_name)) {}

void SignalSafeReport::write(int signal) const {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const CivilTime t = civil_from(now);
  ::mkdir(folder_.c_str(), 0755);

  FixedText path;
  path.add(folder_);
  path.add("/");
  path.add(kCrashFilePrefix);
  path.add_number(static_cast<std::uint64_t>(t.year), 4);
  path.add_number(t.month, 2);
  path.add_number(t.day, 2);
  path.add("-");
  path.add_number(t.hour, 2);
  path.add_number(t.minute, 2);
  path.add_number(t.second, 2);
  path.add(".");
  path.add_number(t.nanos / 1'000'000, 3);
  path.add(".txt");
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;

  FixedText lines;
  lines.add("time: ");
  add_rfc3339(lines, t);
  lines.add("\nthread: ");
  std::array<char, 17> name{};
  ::prctl(PR_GET_NAME, name.data());
  if (::getpid() == static_cast<pid_t>(::syscall(SYS_gettid))) {
    lines.add("main");
  } else if (name[0] == '\0' || process_name_ == name.data()) {
    lines.add("unnamed");
  } else {
    lines.add(name.data());
  }
  lines.add("\nlocation: ");
  lines.add(kUnknownLocation);
  lines.add("\nmessage: fatal signal ");
  lines.add(signal_name(signal));
  lines.add("\n\nbacktrace:\n");

  write_all(fd, head_);
  write_all(fd, lines.view());
  std::array<void*, kMaxFrames> frames{};
  const int count = ::backtrace(frames.data(), kMaxFrames);
  ::backtrace_symbols_fd(frames.data(), count, fd);
  ::close(fd);
}

}  // namespace zolt::app
