// Dovra's process entry. For now it prepares the folders Dovra keeps its files in and reports
// what it was built with; start-up grows from here.
#include <cstdio>

#include <fmt/format.h>
#include <zolt/app/sqlcipher_info.hpp>
#include <zolt/platform/paths.hpp>

int main() {
  auto paths = zolt::platform::resolve_app_paths();
  if (!paths) {
    fmt::print(stderr, "Dovra cannot start: {}\n", paths.error());
    return 1;
  }
  if (auto created = zolt::platform::create_app_folders(*paths); !created) {
    fmt::print(stderr, "Dovra cannot start: {}\n", created.error());
    return 1;
  }
  fmt::print("Dovra {}\n", ZOLT_VERSION);
  fmt::print("data folder: {}\n", paths->data_dir.string());
  fmt::print("log folder: {}\n", paths->log_dir.string());
  fmt::print("{}\n", zolt::app::sqlcipher_version());
  return 0;
}
