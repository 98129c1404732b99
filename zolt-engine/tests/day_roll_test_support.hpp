#pragma once
// A real encrypted store in a temporary folder and a fake clock, with the coroutines of a test
// run on this thread.
#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <zolt/core/ist.hpp>
#include <zolt/core/secret.hpp>
#include <zolt/store/sql/connection.hpp>
#include <zolt/store/store.hpp>
#include <zolt/testkit/fake_clock.hpp>
#include <zolt/testkit/temp_dir.hpp>

namespace zolt::engine::testing {

// An IST wall-clock instant.
inline UtcTime ist(int year, unsigned month, unsigned day, int hour, int minute, int second = 0) {
  const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month},
                                         std::chrono::day{day}};
  return ist_instant(
      date, std::chrono::hours{hour} + std::chrono::minutes{minute} + std::chrono::seconds{second});
}

class StoreTest : public ::testing::Test {
 protected:
  explicit StoreTest(UtcTime start = ist(2026, 3, 3, 10, 0)) : clock(std::in_place, start) {}

  void SetUp() override {
    auto opened = run(store::open_store(folder / "zolt.db", Secret(std::string(64, 'a')), *clock));
    ASSERT_TRUE(opened.has_value()) << opened.error().text();
    db.emplace(std::move(*opened));
  }
  void TearDown() override {
    if (db) run_void(store::store_close(*db));
  }
  ~StoreTest() override {
    // The pool's worker threads may still hold work on io for a moment.
    clock.reset();
    io.restart();
    io.run_for(std::chrono::seconds(5));
  }

  template <class T>
  T run(Task<T> task) {
    auto outcome = std::make_shared<Outcome<T>>();
    boost::asio::co_spawn(io, capture(std::move(task), outcome), boost::asio::detached);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!outcome->done && std::chrono::steady_clock::now() < give_up) {
      io.restart();
      if (io.run_one_for(std::chrono::milliseconds(10)) == 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
    }
    if (outcome->failure) std::rethrow_exception(outcome->failure);
    EXPECT_TRUE(outcome->done) << "gave up waiting";
    return std::move(*outcome->value);
  }
  void run_void(Task<void> task) {
    run([](Task<void> inner) -> Task<bool> {
      co_await std::move(inner);
      co_return true;
    }(std::move(task)));
  }

  void exec(std::string sql) {
    auto statement = [sql](store::sql::Connection& connection) -> store::StoreResult<bool> {
      auto done = connection.execute_batch(sql);
      if (!done) return std::unexpected(store::StoreError(std::move(done.error())));
      return true;
    };
    auto ran = run(db->pool().run(std::move(statement)));
    ASSERT_TRUE(ran.has_value()) << sql << ": " << ran.error().text();
  }

  // The first column of every row, as text.
  std::vector<std::string> texts(std::string sql) {
    auto read =
        [sql](store::sql::Connection& connection) -> store::StoreResult<std::vector<std::string>> {
      auto rows = connection.fetch_all(
          sql, [](const store::sql::Row& row) { return row.get<std::string>(0); });
      if (!rows) return std::unexpected(store::StoreError(std::move(rows.error())));
      return std::move(*rows);
    };
    auto rows = run(db->pool().run(std::move(read)));
    EXPECT_TRUE(rows.has_value()) << sql << ": " << rows.error().text();
    return rows ? *rows : std::vector<std::string>{};
  }

  testkit::TempDir folder;
  boost::asio::io_context io;
  std::optional<testkit::FakeClock> clock;
  std::optional<store::Store> db;

 private:
  template <class T>
  struct Outcome {
    bool done = false;
    std::exception_ptr failure;
    std::optional<T> value;
  };
  template <class T>
  static Task<void> capture(Task<T> task, std::shared_ptr<Outcome<T>> outcome) {
    try {
      outcome->value.emplace(co_await std::move(task));
    } catch (...) {
      outcome->failure = std::current_exception();
    }
    outcome->done = true;
  }
};

}  // namespace zolt::engine::testing
