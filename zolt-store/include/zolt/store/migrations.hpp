#pragma once
// The schema of the database as ordered migrations. The SQL of each lives in
// zolt-store/migrations/ and is embedded byte for byte: a released text never changes (its
// checksum is recorded in every database), a schema change is a new migration.
#include <array>
#include <zolt/store/sql/migrate.hpp>

namespace zolt::store {

inline constexpr std::size_t kMigrationCount = 17;
extern const std::array<sql::Migration, kMigrationCount> MIGRATIONS;

}  // namespace zolt::store
