#pragma once
// The database file on disk: what kind of file it is, and removing it with its companions.
#include <expected>
#include <filesystem>
#include <system_error>

namespace zolt::store {

enum class SqliteFileKind {
  Absent,  // missing, or empty
  Plain,   // begins with the plain header "SQLite format 3" and a zero byte
  Other,   // anything else of one byte or more: an encrypted database, or no database at all
};

// Reads at most the first 16 bytes.
std::expected<SqliteFileKind, std::error_code> sqlite_file_kind(const std::filesystem::path& path);

// Deletes the file, then path + "-wal", "-shm" and "-journal", skipping those that do not
// exist. The first other failure stops it and is returned; the files after it stay.
std::expected<void, std::error_code> remove_side_files(const std::filesystem::path& path);

}  // namespace zolt::store
