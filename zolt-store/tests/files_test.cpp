#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <zolt/store/files.hpp>
#include <zolt/testkit/temp_dir.hpp>

namespace zolt::store {
namespace {

void write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(SqliteFileKind, ReadsTheFirstSixteenBytes) {
  const std::string header("SQLite format 3\0", 16);
  struct Case {
    const char* name;
    std::optional<std::string> bytes;  // nothing: no file
    SqliteFileKind want;
  };
  const Case cases[] = {
      {"missing", std::nullopt, SqliteFileKind::Absent},
      {"empty", "", SqliteFileKind::Absent},
      {"plain", header + "rest of the first page", SqliteFileKind::Plain},
      {"header alone", header, SqliteFileKind::Plain},
      {"fifteen bytes of header", header.substr(0, 15), SqliteFileKind::Other},
      {"one byte", "S", SqliteFileKind::Other},
      {"no zero after the header", "SQLite format 3!" + std::string(100, 'x'),
       SqliteFileKind::Other},
      {"random bytes", std::string(4096, '\x9c'), SqliteFileKind::Other},
  };
  testkit::TempDir folder;
  for (const auto& c : cases) {
    const auto path = folder / c.name;
    if (c.bytes) write(path, *c.bytes);
    const auto kind = sqlite_file_kind(path);
    ASSERT_TRUE(kind.has_value()) << c.name;
    EXPECT_EQ(*kind, c.want) << c.name;
  }
}

TEST(SqliteFileKind, AFileThatCannotBeOpenedIsAnIoError) {
  testkit::TempDir folder;
  write(folder / "file", "x");
  const auto kind = sqlite_file_kind(folder / "file" / "zolt.db");  // a file as a folder
  ASSERT_FALSE(kind.has_value());
  EXPECT_EQ(kind.error(), std::errc::not_a_directory);
}

TEST(RemoveSideFiles, DeletesTheFileAndItsCompanionsSkippingMissingOnes) {
  testkit::TempDir folder;
  const auto db = folder / "copy.db";
  EXPECT_TRUE(remove_side_files(db).has_value());  // none of them exists
  for (const char* name : {"copy.db", "copy.db-wal", "copy.db-journal", "copy.dbx"}) {
    write(folder / name, "x");
  }
  EXPECT_TRUE(remove_side_files(db).has_value());
  for (const char* name : {"copy.db", "copy.db-wal", "copy.db-shm", "copy.db-journal"}) {
    EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
  }
  EXPECT_TRUE(std::filesystem::exists(folder / "copy.dbx"));
}

TEST(RemoveSideFiles, StopsAtTheFirstFailureAndLeavesTheRest) {
  testkit::TempDir folder;
  const auto db = folder / "copy.db";
  for (const char* name : {"copy.db", "copy.db-shm", "copy.db-journal"}) write(folder / name, "x");
  // A folder that is not empty cannot be removed as a file.
  std::filesystem::create_directory(folder / "copy.db-wal");
  write(folder / "copy.db-wal" / "inside", "x");

  const auto removed = remove_side_files(db);
  ASSERT_FALSE(removed.has_value());
  EXPECT_EQ(removed.error(), std::errc::directory_not_empty);
  EXPECT_FALSE(std::filesystem::exists(db));
  EXPECT_TRUE(std::filesystem::exists(folder / "copy.db-shm"));
  EXPECT_TRUE(std::filesystem::exists(folder / "copy.db-journal"));
}

}  // namespace
}  // namespace zolt::store
