#include "daily_file.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>
#include <zolt/core/utf8.hpp>

namespace zolt::log {
namespace {

struct LogFileEntry {
  std::filesystem::path path;
  struct statx_timestamp created;
};

bool is_log_file_name(const std::string& name) {
  return is_valid_utf8(name) && name.starts_with("zolt") && name.ends_with("log");
}

// The birth time where the file system keeps one, else the last change of contents.
std::optional<struct statx_timestamp> creation_time(const std::filesystem::path& path) {
  struct statx details {};
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_MTIME | STATX_TYPE,
            &details) != 0 ||
      !S_ISREG(details.stx_mode)) {
    return std::nullopt;
  }
  return (details.stx_mask & STATX_BTIME) != 0 ? details.stx_btime : details.stx_mtime;
}

bool older(const LogFileEntry& a, const LogFileEntry& b) {
  if (a.created.tv_sec != b.created.tv_sec) return a.created.tv_sec < b.created.tv_sec;
  if (a.created.tv_nsec != b.created.tv_nsec) return a.created.tv_nsec < b.created.tv_nsec;
  return a.path.filename() < b.path.filename();  // same instant: the earlier date goes first
}

int open_for_append(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
}

}  // namespace

std::string log_file_name(std::chrono::sys_days day) {
  const std::chrono::year_month_day date(day);
  return fmt::format("zolt.{:04}-{:02}-{:02}.log", static_cast<int>(date.year()),
                     static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

void prune_log_folder(const std::filesystem::path& folder) {
  std::error_code error;
  std::vector<LogFileEntry> files;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::filesystem::path& path = it->path();
    if (!is_log_file_name(path.filename().string())) continue;
    if (const auto created = creation_time(path)) files.push_back({path, *created});
  }
  if (files.size() < kMaxLogFiles) return;
  std::sort(files.begin(), files.end(), older);
  const std::size_t excess = files.size() - (kMaxLogFiles - 1);
  for (std::size_t i = 0; i < excess; ++i) std::filesystem::remove(files[i].path, error);
}

std::expected<DailyFile, std::string> DailyFile::open(std::filesystem::path folder,
                                                      std::chrono::sys_days day) {
  prune_log_folder(folder);
  const std::filesystem::path path = folder / log_file_name(day);
  int fd = open_for_append(path);
  if (fd < 0) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
      return std::unexpected(
          fmt::format("could not create the folder {}: {}", folder.string(), error.message()));
    }
    fd = open_for_append(path);
    if (fd < 0) {
      return std::unexpected(
          fmt::format("could not open {}: {}", path.string(), std::strerror(errno)));
    }
  }
  return DailyFile(std::move(folder), fd, day);
}

DailyFile::DailyFile(std::filesystem::path folder, int fd, std::chrono::sys_days day)
    : folder_(std::move(folder)), fd_(fd), next_rotation_(day + std::chrono::days(1)) {}

DailyFile::DailyFile(DailyFile&& other) noexcept
    : folder_(std::move(other.folder_)), fd_(other.fd_), next_rotation_(other.next_rotation_) {
  other.fd_ = -1;
}

DailyFile::~DailyFile() {
  if (fd_ >= 0) ::close(fd_);
}

void DailyFile::write(std::chrono::sys_days day, std::string_view lines) {
  if (day >= next_rotation_) {
    next_rotation_ = day + std::chrono::days(1);
    prune_log_folder(folder_);
    const int fd = open_for_append(folder_ / log_file_name(day));
    if (fd >= 0) {
      ::close(fd_);
      fd_ = fd;
    }
  }
  while (!lines.empty()) {
    const ssize_t written = ::write(fd_, lines.data(), lines.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    lines.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace zolt::log
