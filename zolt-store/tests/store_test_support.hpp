#pragma once
// Running store coroutines in tests, and databases to run them on.
#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <zolt/core/secret.hpp>
#include <zolt/core/task.hpp>
#include <zolt/store/sql/connection.hpp>
#include <zolt/store/store.hpp>
#include <zolt/testkit/fake_clock.hpp>

namespace zolt::store::testing {

inline constexpr std::string_view kKeyText =
    "3f1c2a9b8e7d6c5b4a39281706f5e4d3c2b1a09f8e7d6c5b4a3928170f6e5d4c";
inline constexpr std::string_view kOtherKeyText =
    "0000000000000000000000000000000000000000000000000000000000000001";

inline Secret key(std::string_view text = kKeyText) { return Secret(std::string(text)); }

// The io_context and fake clock a test runs on. At its end the clock goes first, unwinding its
// sleepers, and io runs until no work is left: a worker thread that has just resumed a
// coroutine may still hold work on io for a moment, so io must not be destroyed before.
class Runtime {
 public:
  explicit Runtime(UtcTime start = {}) : clock_(std::in_place, start) {}
  ~Runtime() {
    clock_.reset();
    io.restart();
    io.run_for(std::chrono::seconds(30));
  }
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  testkit::FakeClock& clock() { return *clock_; }

  boost::asio::io_context io;

 private:
  std::optional<testkit::FakeClock> clock_;
};

// Runs io on this thread until done() holds. The pool's worker threads post their results to
// io, so this waits for them; a stuck wait fails the test after 30 s.
template <class Done>
void run_until(boost::asio::io_context& io, Done done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "gave up waiting";
    io.restart();
    if (io.run_one_for(std::chrono::milliseconds(10)) == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
}

// Runs every ready handler, and those they make ready, without waiting for anything.
inline void settle(boost::asio::io_context& io) {
  io.restart();
  while (io.poll() != 0) {
  }
}

// A coroutine under test and its outcome.
template <class T>
class Spawned {
 public:
  Spawned(boost::asio::io_context& io, Task<T> task) {
    boost::asio::co_spawn(io, capture(std::move(task), outcome_), boost::asio::detached);
  }
  bool done() const { return outcome_->done; }
  T& value() {
    if (outcome_->error) std::rethrow_exception(outcome_->error);
    return *outcome_->value;
  }

 private:
  struct Outcome {
    bool done = false;
    std::exception_ptr error;
    std::optional<T> value;
  };
  static Task<void> capture(Task<T> task, std::shared_ptr<Outcome> outcome) {
    try {
      outcome->value.emplace(co_await std::move(task));
    } catch (...) {
      outcome->error = std::current_exception();
    }
    outcome->done = true;
  }
  std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>();
};

template <class T>
T run(boost::asio::io_context& io, Task<T> task) {
  Spawned<T> spawned(io, std::move(task));
  run_until(io, [&] { return spawned.done(); });
  return std::move(spawned.value());
}

inline void run(boost::asio::io_context& io, Task<void> task) {
  run(io, [](Task<void> inner) -> Task<bool> {
    co_await std::move(inner);
    co_return true;
  }(std::move(task)));
}

// A connection of the test's own to a database file, set up like the store's (key first, WAL,
// foreign keys), for arranging and inspecting files outside the pool.
inline std::unique_ptr<sql::Connection> connect(const std::filesystem::path& file,
                                                std::optional<std::string_view> key_text) {
  std::optional<Secret> secret;
  if (key_text) secret = key(*key_text);
  auto options = sqlcipher_pragmas(file, secret ? &*secret : nullptr);
  EXPECT_TRUE(options.has_value());
  options->create_if_missing = true;
  options->journal_mode = "WAL";
  auto connection = sql::Connection::open(*options);
  EXPECT_TRUE(connection.has_value()) << connection.error().text();
  return std::move(*connection);
}

// Runs a statement that must succeed and gives its first column as an integer (0 without rows).
inline std::int64_t query_int(sql::Connection& connection, std::string_view sql) {
  auto value = connection.fetch_optional<std::int64_t>(sql);
  EXPECT_TRUE(value.has_value()) << sql << ": " << value.error().text();
  return value && *value ? **value : 0;
}

inline void exec(sql::Connection& connection, std::string_view sql) {
  auto done = connection.execute_batch(sql);
  ASSERT_TRUE(done.has_value()) << sql << ": " << done.error().text();
}

}  // namespace zolt::store::testing
