#pragma once
// The log folder's daily files: zolt.YYYY-MM-DD.log by UTC date, at most kMaxLogFiles kept.
// Only the writer thread touches them.
#include <chrono>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace zolt::log {

inline constexpr std::size_t kMaxLogFiles = 14;

std::string log_file_name(std::chrono::sys_days day);

// Deletes the oldest (by creation time) regular files named "zolt…log" so that at most
// kMaxLogFiles - 1 remain, making room for one more. Whatever cannot be listed, read or deleted
// is passed over.
void prune_log_folder(const std::filesystem::path& folder);

class DailyFile {
 public:
  // Prunes the folder, then opens the day's file for appending (creating the folder if it is
  // missing). The error says what failed and why.
  static std::expected<DailyFile, std::string> open(std::filesystem::path folder,
                                                    std::chrono::sys_days day);
  DailyFile(DailyFile&& other) noexcept;
  DailyFile& operator=(DailyFile&&) = delete;
  ~DailyFile();

  // Appends lines stamped on `day`, first switching to that day's file when it lies at or past
  // the next midnight. If the new file cannot be opened, lines stay in the current one until
  // the midnight after. A failed write loses those lines only.
  void write(std::chrono::sys_days day, std::string_view lines);

 private:
  DailyFile(std::filesystem::path folder, int fd, std::chrono::sys_days day);

  std::filesystem::path folder_;
  int fd_;
  std::chrono::sys_days next_rotation_;
};

}  // namespace zolt::log
