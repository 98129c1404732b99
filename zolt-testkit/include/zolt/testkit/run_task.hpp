#pragma once
// Runs one coroutine to its end on an io_context of its own, on the calling thread: for tests
// whose coroutine waits on real sockets rather than on a FakeClock.
#include <boost/asio/io_context.hpp>
#include <boost/asio/use_future.hpp>
#include <utility>
#include <zolt/core/task.hpp>

namespace zolt::testkit {

template <class T>
T run_task(Task<T> task) {
  boost::asio::io_context io;
  auto result = boost::asio::co_spawn(io, std::move(task), boost::asio::use_future);
  io.run();
  return result.get();
}

}  // namespace zolt::testkit
