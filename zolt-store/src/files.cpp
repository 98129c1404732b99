#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string_view>
#include <zolt/store/files.hpp>

namespace zolt::store {
namespace {

constexpr std::array<char, 16> kPlainHeader = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                               'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
constexpr std::string_view kSideSuffixes[] = {"", "-wal", "-shm", "-journal"};

std::error_code last_errno() { return {errno, std::generic_category()}; }

}  // namespace

std::expected<SqliteFileKind, std::error_code> sqlite_file_kind(const std::filesystem::path& path) {
  errno = 0;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
  if (!file) {
    if (errno == ENOENT) return SqliteFileKind::Absent;
    return std::unexpected(last_errno());
  }
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return std::unexpected(error);
  if (size == 0) return SqliteFileKind::Absent;
  std::array<char, 16> header{};
  const std::size_t read = std::fread(header.data(), 1, header.size(), file.get());
  if (std::ferror(file.get()) != 0) return std::unexpected(last_errno());
  return read == header.size() && header == kPlainHeader ? SqliteFileKind::Plain
                                                         : SqliteFileKind::Other;
}

std::expected<void, std::error_code> remove_side_files(const std::filesystem::path& path) {
  for (const auto suffix : kSideSuffixes) {
    std::filesystem::path file = path;
    file += suffix;
    std::error_code error;
    // A missing file is no failure: remove() then only reports false.
    std::filesystem::remove(file, error);
    if (error) return std::unexpected(error);
  }
  return {};
}

}  // namespace zolt::store
