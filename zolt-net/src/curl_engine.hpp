#pragma once
#include <curl/curl.h>

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include <zolt/net/http_client.hpp>

namespace zolt::net::detail {

class Transfer;

// One libcurl multi handle (the connection pool) driven by a thread of its own. Transfers come
// and go through queues that the thread drains each time it wakes. Destroy it from any thread
// but its own; by then no transfer is waiting, since each awaiting request holds the engine.
class CurlEngine {
 public:
  explicit CurlEngine(HttpClientOptions options);
  CurlEngine(const CurlEngine&) = delete;
  CurlEngine& operator=(const CurlEngine&) = delete;
  ~CurlEngine();

  const HttpClientOptions& options() const { return options_; }

  void submit(std::shared_ptr<Transfer> transfer);
  void abort(std::shared_ptr<Transfer> transfer);

 private:
  void run();
  // Engine thread: applies what was queued; false once the engine is stopping.
  bool take_queued();
  void finish_done();

  const HttpClientOptions options_;
  CURLM* multi_;

  std::mutex mutex_;
  std::vector<std::shared_ptr<Transfer>> submitted_;  // guarded by mutex_
  std::vector<std::shared_ptr<Transfer>> aborted_;    // guarded by mutex_
  bool stopping_ = false;                             // guarded by mutex_

  std::map<CURL*, std::shared_ptr<Transfer>> active_;  // engine thread only
  std::thread thread_;
};

}  // namespace zolt::net::detail
