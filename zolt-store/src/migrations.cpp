#include <zolt/store/migrations.hpp>

#include "migration_texts.hpp"

namespace zolt::store {
namespace {

// In version order, matching the files' order (their names begin with the version).
constexpr std::string_view kDescriptions[] = {
    "init",         "trading",        "phase2",           "broker stop",  "brokers",
    "broker kinds", "position exits", "daily closes",     "options desk", "candles",
    "index volume", "order flow",     "order intent gtc", "exit intent",  "risk kill by user",
    "position leg", "instrument search",
};
static_assert(std::size(generated::kMigrationTexts) == std::size(kDescriptions),
              "one description per file in zolt-store/migrations");
static_assert(std::size(kDescriptions) == kMigrationCount);

constexpr std::array<sql::Migration, kMigrationCount> make_migrations() {
  std::array<sql::Migration, kMigrationCount> migrations{};
  for (std::size_t i = 0; i < migrations.size(); ++i) {
    migrations[i] = {static_cast<std::int64_t>(i + 1), kDescriptions[i],
                     generated::kMigrationTexts[i]};
  }
  return migrations;
}

}  // namespace

constinit const std::array<sql::Migration, kMigrationCount> MIGRATIONS = make_migrations();

}  // namespace zolt::store
