#pragma once
// Undoing the per-file encryption that earlier Windows installations put on the database files.
// The marker db-encryption.json next to the database stays until every file is decrypted, so a
// failed undo is tried again at the next start.
#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace zolt::store {

inline constexpr std::string_view kFileEncryptionMarker = "db-encryption.json";

// The operating system's per-file encryption.
class FileEncryption {
 public:
  virtual ~FileEncryption() = default;
  // The file's attributes can be read and carry the encrypted-file flag.
  virtual bool is_encrypted(const std::filesystem::path& path) = 0;
  virtual std::expected<void, std::error_code> decrypt(const std::filesystem::path& path) = 0;
};

// This platform's: on Linux no file is ever encrypted this way.
std::unique_ptr<FileEncryption> platform_file_encryption();

enum class FileEncryptionUndo {
  NotNeeded,  // no marker and no encrypted candidate
  Retired,    // every encrypted candidate decrypted and the marker gone
};

// The candidates, in order: the database folder; the database file, "-wal" and "-shm" when they
// exist; the backups folder unless it is a link; every regular file in it (following links).
// Without a marker and without an encrypted candidate nothing is done. Otherwise each encrypted
// candidate is decrypted in that order and then the marker is deleted; the first failure stops
// the walk and is given as "{path}: {system text}".
std::expected<FileEncryptionUndo, std::string> undo_file_encryption(
    const std::filesystem::path& db_path, FileEncryption& encryption);

}  // namespace zolt::store
