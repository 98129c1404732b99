#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include <zolt/store/sql/pool.hpp>
#include <zolt/testkit/fake_clock.hpp>
#include <zolt/testkit/temp_dir.hpp>

#include <zolt/testkit/log_capture.hpp>
#include "store_test_support.hpp"

namespace zolt::store::sql {
namespace {

using namespace std::chrono_literals;
using testing::run;
using testing::run_until;
using testing::settle;
using testing::Spawned;
using Acquired = SqlResult<PooledConnection>;

class PoolIntegration : public ::testing::Test {
 protected:
  Pool connect(std::uint32_t max_connections) {
    ConnectOptions options;
    options.file = folder / "pool.db";
    options.create_if_missing = true;
    options.journal_mode = "WAL";
    options.statement_log = StatementLog::off();
    PoolOptions pool_options;
    pool_options.max_connections = max_connections;
    auto pool = run(io, Pool::connect(options, pool_options, clock));
    EXPECT_TRUE(pool.has_value());
    return std::move(*pool);
  }

  PooledConnection hold(const Pool& pool) {
    auto connection = run(io, pool.acquire());
    EXPECT_TRUE(connection.has_value());
    return std::move(*connection);
  }

  // Acquires, notes `name` (with "!" when refused) and hands the connection back at once.
  static Task<bool> take(Pool pool, std::vector<std::string>* order, std::string name) {
    auto connection = co_await pool.acquire();
    order->push_back(connection ? name : name + "!");
    co_return connection.has_value();
  }

  testkit::TempDir folder;
  testing::Runtime runtime;
  boost::asio::io_context& io = runtime.io;
  testkit::FakeClock& clock = runtime.clock();
};

TEST_F(PoolIntegration, WaitersAreServedInArrivalOrderEachConnectionOnItsOwnThread) {
  Pool pool = connect(2);
  auto first = hold(pool);
  auto second = hold(pool);
  EXPECT_EQ(pool.counters().open, 2u);
  EXPECT_EQ(pool.counters().idle, 0u);
  const auto thread_of = [&](PooledConnection& c) {
    return run(io, c.run([](Connection&) { return std::this_thread::get_id(); }));
  };
  EXPECT_NE(thread_of(first), thread_of(second));
  EXPECT_NE(thread_of(first), std::this_thread::get_id());

  std::vector<std::string> order;
  std::vector<std::unique_ptr<Spawned<bool>>> waiters;
  for (const char* name : {"a", "b", "c", "d"}) {
    waiters.push_back(std::make_unique<Spawned<bool>>(io, take(pool, &order, name)));
    settle(io);
  }
  EXPECT_TRUE(order.empty());
  { auto released = std::move(first); }
  run_until(io, [&] { return order.size() == 4; });
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(pool.counters().open, 2u);
  EXPECT_EQ(pool.counters().idle, 1u);
}

TEST_F(PoolIntegration, AWaiterGivesUpAfterTheAcquireTimeOut) {
  Pool pool = connect(1);
  auto held = hold(pool);
  Spawned<Acquired> waiter(io, pool.acquire());
  clock.advance_and_run(io, 9999ms);
  EXPECT_FALSE(waiter.done());
  clock.advance_and_run(io, 1ms);
  ASSERT_TRUE(waiter.done());
  ASSERT_FALSE(waiter.value().has_value());
  EXPECT_EQ(waiter.value().error(), SqlError::pool_timed_out());

  { auto released = std::move(held); }
  EXPECT_TRUE(run(io, pool.acquire()).has_value()) << "the timed-out waiter took no permit";
}

TEST_F(PoolIntegration, AHandOutThatTookTwoSecondsIsLogged) {
  Pool pool = connect(1);
  testkit::LogCapture capture;
  for (const auto wait : {1999ms, 2000ms}) {
    auto held = hold(pool);
    Spawned<Acquired> waiter(io, pool.acquire());
    clock.advance_and_run(io, wait);
    { auto released = std::move(held); }
    run_until(io, [&] { return waiter.done(); });
    EXPECT_TRUE(waiter.value().has_value());
  }
  const auto lines = capture.lines_with("slow database connection hand-out");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].ends_with(" WARN sqlite: slow database connection hand-out elapsed_secs=2"))
      << lines[0];
}

TEST_F(PoolIntegration, CloseRefusesNewRequestsAndWaitsForConnectionsInUse) {
  Pool pool = connect(2);
  auto first = hold(pool);
  auto second = hold(pool);
  Spawned<Acquired> waiter(io, pool.acquire());
  settle(io);

  const Pool copy = pool;
  Spawned<bool> closing(io, [](Pool p) -> Task<bool> {
    co_await p.close();
    co_return true;
  }(pool));
  settle(io);
  ASSERT_TRUE(waiter.done()) << "a waiting request is woken by the close";
  EXPECT_EQ(waiter.value().error(), SqlError::pool_closed());
  EXPECT_EQ(run(io, copy.acquire()).error(), SqlError::pool_closed());
  EXPECT_TRUE(copy.is_closed());

  { auto released = std::move(first); }
  run_until(io, [&] { return pool.counters().open == 1; });
  EXPECT_FALSE(closing.done());
  { auto released = std::move(second); }
  run_until(io, [&] { return closing.done(); });
  EXPECT_EQ(pool.counters().open, 0u);
  EXPECT_EQ(pool.counters().idle, 0u);
}

TEST_F(PoolIntegration, IdleConnectionsCloseAfterTenMinutesAndOldOnesAfterThirty) {
  Pool pool = connect(2);
  EXPECT_EQ(pool.counters().open, 1u) << "the first connection is opened at once";
  EXPECT_EQ(pool.counters().idle, 1u);
  clock.advance_and_run(io, 10min - 1ms);
  settle(io);
  EXPECT_EQ(pool.counters().open, 1u);
  clock.advance_and_run(io, 1ms);
  run_until(io, [&] { return pool.counters().open == 0; });

  // Held past its age limit, a connection is closed when it comes back, not kept idle.
  auto held = hold(pool);
  clock.advance_and_run(io, 30min);
  { auto released = std::move(held); }
  run_until(io, [&] { return pool.counters().open == 0; });
  EXPECT_EQ(pool.counters().idle, 0u);
  EXPECT_TRUE(run(io, pool.acquire()).has_value()) << "a fresh connection replaces it";
}

TEST_F(PoolIntegration, AConnectionLeftInsideATransactionIsReplacedBeforeHandOut) {
  Pool pool = connect(1);
  {
    auto connection = hold(pool);
    auto left_open = run(io, connection.run([](Connection& c) {
      return c.execute_batch("CREATE TABLE t (x INTEGER); BEGIN; INSERT INTO t VALUES (1)");
    }));
    ASSERT_TRUE(left_open.has_value());
  }
  auto rows = run(io, pool.run([](Connection& c) {
    return c.fetch_optional<std::int64_t>("SELECT COUNT(*) FROM t");
  }));
  ASSERT_TRUE(rows.has_value()) << rows.error().text();
  EXPECT_EQ(**rows, 0) << "the uncommitted insert went with the discarded connection";
  run_until(io, [&] { return pool.counters().open == 1; });
}

}  // namespace
}  // namespace zolt::store::sql
