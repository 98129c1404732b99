#include <algorithm>
#include <cstdlib>
#include <thread>
#include <zolt/core/blocking.hpp>

namespace zolt {

BlockingPool& blocking_pool() {
  static BlockingPool pool(std::max<std::size_t>(8, 2 * std::thread::hardware_concurrency()));
  return pool;
}

void stop_blocking_pool_at_exit() {
  // Started before the handler is registered, the pool is destroyed only after it has run.
  blocking_pool();
  std::atexit([] { blocking_pool().stop(); });
}

}  // namespace zolt
