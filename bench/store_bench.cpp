// Round trips through the store's pool, awaited from the runtime as every command awaits them:
// acquire (with its test), the job on the connection's worker thread, and the resumption.
// The database is encrypted and migrated, as the application's is.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <zolt/store/store.hpp>

namespace {

namespace store = zolt::store;
namespace sql = zolt::store::sql;

constexpr const char* kKey = "7d3f0a1c5b9e2d4f6a8c0e1b3d5f7a9c2e4b6d8f0a1c3e5b7d9f1a3c5e7b9d0f";
constexpr std::int64_t kRows = 1000;

// A database of its own in a fresh folder, removed afterwards.
class BenchDatabase {
 public:
  BenchDatabase()
      : folder_(std::filesystem::temp_directory_path() /
                fmt::format("zolt-store-bench-{}-{}", getpid(), ++runs_)) {}
  ~BenchDatabase() { std::filesystem::remove_all(folder_); }

  // Opens the store, runs `body` with it on the runtime and closes the store afterwards.
  template <class Body>
  void run(Body body) {
    boost::asio::io_context io;
    boost::asio::co_spawn(io, session(folder_ / "zolt.db", std::move(body)), boost::asio::detached);
    io.run();
  }

 private:
  template <class Body>
  static zolt::Task<void> session(std::filesystem::path path, Body body) {
    auto opened = co_await store::open_store(path, zolt::Secret(std::string(kKey)));
    if (!opened) throw std::runtime_error(opened.error().text());
    co_await body(*opened);
    co_await store::store_close(*opened);
  }

  static inline int runs_ = 0;
  std::filesystem::path folder_;
};

void BM_InsertRow(benchmark::State& state) {
  BenchDatabase db;
  db.run([&](store::Store opened) -> zolt::Task<void> {
    std::int64_t n = 0;
    for (auto _ : state) {
      auto insert = [key = fmt::format("bench.{}", n++)](sql::Connection& c) {
        return c.execute("INSERT INTO app_setting (key, value, updated_at) VALUES (?, ?, ?)", key,
                         "{\"on\":true}", std::int64_t{1'735'789'495'678});
      };
      auto inserted = co_await opened.pool().run(std::move(insert));
      if (!inserted) state.SkipWithError(inserted.error().text().c_str());
    }
  });
}
BENCHMARK(BM_InsertRow)->UseRealTime();

void BM_PointSelect(benchmark::State& state) {
  BenchDatabase db;
  db.run([&](store::Store opened) -> zolt::Task<void> {
    auto fill = [](sql::Connection& c) -> sql::SqlResult<void> {
      for (std::int64_t n = 0; n < kRows; ++n) {
        auto done = c.execute("INSERT INTO app_setting (key, value, updated_at) VALUES (?, ?, 1)",
                              fmt::format("bench.{}", n), fmt::format("{}", n));
        if (!done) return std::unexpected(done.error());
      }
      return {};
    };
    if (auto filled = co_await opened.pool().run(std::move(fill)); !filled) {
      state.SkipWithError(filled.error().text().c_str());
      co_return;
    }
    std::int64_t n = 0;
    for (auto _ : state) {
      auto select = [key = fmt::format("bench.{}", n++ % kRows)](sql::Connection& c) {
        return c.fetch_optional<std::string>("SELECT value FROM app_setting WHERE key = ?", key);
      };
      auto value = co_await opened.pool().run(std::move(select));
      if (!value || !*value) state.SkipWithError("the row was not found");
      benchmark::DoNotOptimize(value);
    }
  });
}
BENCHMARK(BM_PointSelect)->UseRealTime();

}  // namespace
