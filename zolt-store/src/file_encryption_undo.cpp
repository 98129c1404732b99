#include <fmt/format.h>

#include <algorithm>
#include <vector>
#include <zolt/store/file_encryption_undo.hpp>
#include <zolt/store/store.hpp>

namespace zolt::store {
namespace {

namespace fs = std::filesystem;

std::string path_error(const fs::path& path, const std::error_code& error) {
  return fmt::format("{}: {}", path.string(), error.message());
}

bool metadata_readable(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error) && !error;
}

std::vector<fs::path> candidates(const fs::path& db_path) {
  const auto parent = db_path.parent_path();
  std::vector<fs::path> found{parent.empty() ? fs::path(".") : parent};
  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::path file = db_path;
    file += suffix;
    if (metadata_readable(file)) found.push_back(std::move(file));
  }
  const auto backups = backups_folder(db_path);
  std::error_code error;
  if (fs::symlink_status(backups, error).type() != fs::file_type::directory) return found;
  found.push_back(backups);
  fs::directory_iterator entries(backups, error);
  if (error) return found;
  for (const auto& entry : entries) {
    std::error_code status_error;
    if (entry.is_regular_file(status_error) && !status_error) found.push_back(entry.path());
  }
  return found;
}

}  // namespace

std::expected<FileEncryptionUndo, std::string> undo_file_encryption(const fs::path& db_path,
                                                                    FileEncryption& encryption) {
  const auto marker = db_path.parent_path() / kFileEncryptionMarker;
  const auto walk = candidates(db_path);
  auto encrypted = [&encryption](const fs::path& path) { return encryption.is_encrypted(path); };
  if (!metadata_readable(marker) && std::ranges::none_of(walk, encrypted)) {
    return FileEncryptionUndo::NotNeeded;
  }
  for (const auto& path : walk) {
    if (!encrypted(path)) continue;
    if (auto decrypted = encryption.decrypt(path); !decrypted) {
      return std::unexpected(path_error(path, decrypted.error()));
    }
  }
  std::error_code error;
  fs::remove(marker, error);
  if (error) return std::unexpected(path_error(marker, error));
  return FileEncryptionUndo::Retired;
}

}  // namespace zolt::store
