#include <algorithm>
#include <thread>
#include <zolt/core/blocking.hpp>

namespace zolt {

BlockingPool& blocking_pool() {
  static BlockingPool pool(std::max<std::size_t>(8, 2 * std::thread::hardware_concurrency()));
  return pool;
}

}  // namespace zolt
