#include <algorithm>
#include <zolt/core/runtime.hpp>

namespace zolt {

unsigned runtime_thread_count(unsigned cores) { return std::max(cores, 4u); }

Runtime::Runtime(unsigned threads) : work_(io_.get_executor()) {
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { io_.run(); });
}

void Runtime::stop() {
  work_.reset();
  io_.stop();
  for (auto& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
}

}  // namespace zolt
