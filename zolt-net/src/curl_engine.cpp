#include "curl_engine.hpp"

#include <mutex>
#include <new>
#include <utility>
#include <zolt/log/log.hpp>

#include "transfer.hpp"

namespace zolt::net::detail {
namespace {

void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Upper bound of one wait; libcurl shortens it to its own next deadline.
constexpr int kPollMs = 1000;

}  // namespace

CurlEngine::CurlEngine(HttpClientOptions options) : options_(std::move(options)) {
  init_curl_once();
  multi_ = curl_multi_init();
  if (!multi_) throw std::bad_alloc();
  if (options_.idle_connections > 0) {
    curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, static_cast<long>(options_.idle_connections));
  }
  thread_ = std::thread([this] { run(); });
}

CurlEngine::~CurlEngine() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  curl_multi_wakeup(multi_);
  thread_.join();
  for (auto& [easy, transfer] : active_) curl_multi_remove_handle(multi_, easy);
  active_.clear();
  curl_multi_cleanup(multi_);
}

void CurlEngine::submit(std::shared_ptr<Transfer> transfer) {
  {
    std::lock_guard lock(mutex_);
    submitted_.push_back(std::move(transfer));
  }
  curl_multi_wakeup(multi_);
}

void CurlEngine::abort(std::shared_ptr<Transfer> transfer) {
  {
    std::lock_guard lock(mutex_);
    aborted_.push_back(std::move(transfer));
  }
  curl_multi_wakeup(multi_);
}

void CurlEngine::run() {
  while (take_queued()) {
    int running = 0;
    if (auto code = curl_multi_perform(multi_, &running); code != CURLM_OK) {
      log::warn("zolt_net", "HTTP transfers stalled", log::kv("error", curl_multi_strerror(code)));
    }
    finish_done();
    curl_multi_poll(multi_, nullptr, 0, kPollMs, nullptr);
  }
}

bool CurlEngine::take_queued() {
  std::unique_lock lock(mutex_);
  auto submitted = std::exchange(submitted_, {});
  auto aborted = std::exchange(aborted_, {});
  const bool stopping = stopping_;
  lock.unlock();
  // A transfer cancelled before it got here is never started.
  for (auto& transfer : submitted) {
    if (transfer->cancelled()) continue;
    curl_multi_add_handle(multi_, transfer->easy());
    active_.emplace(transfer->easy(), std::move(transfer));
  }
  for (auto& transfer : aborted) {
    if (!active_.contains(transfer->easy())) continue;
    curl_multi_remove_handle(multi_, transfer->easy());
    active_.erase(transfer->easy());
  }
  return !stopping;
}

void CurlEngine::finish_done() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    // The message dies with the handle's removal: copy what it says first.
    CURL* easy = message->easy_handle;
    const CURLcode code = message->data.result;
    curl_multi_remove_handle(multi_, easy);
    auto node = active_.extract(easy);
    if (!node.empty()) node.mapped()->finish(code);
  }
}

}  // namespace zolt::net::detail
