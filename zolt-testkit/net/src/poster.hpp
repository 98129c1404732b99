#pragma once
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/post.hpp>
#include <mutex>
#include <optional>
#include <utility>

namespace zolt::testkit::detail {

// Hands work from test threads to the server's thread while the server lives; once closed,
// work is dropped, so handles that outlive the server never reach a destroyed io_context.
class Poster {
 public:
  explicit Poster(boost::asio::any_io_executor executor) : executor_(std::move(executor)) {}

  template <class Work>
  void post(Work work) {
    std::lock_guard lock(mutex_);
    if (executor_) boost::asio::post(*executor_, std::move(work));
  }

  void close() {
    std::lock_guard lock(mutex_);
    executor_.reset();
  }

 private:
  std::mutex mutex_;
  std::optional<boost::asio::any_io_executor> executor_;
};

}  // namespace zolt::testkit::detail
