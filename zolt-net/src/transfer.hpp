#pragma once
#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <zolt/core/detail/waiters.hpp>
#include <zolt/net/http_client.hpp>
#include <zolt/net/http_message.hpp>

namespace zolt::net::detail {

class CurlEngine;

// One request in flight: its easy handle, what it sends and what has come back so far. Built and
// started on the awaiting coroutine's thread; from then on only the engine's thread touches the
// handle and the reply, until finish() hands the outcome to the awaiting coroutine.
class Transfer : public std::enable_shared_from_this<Transfer> {
 public:
  using Outcome = void(std::exception_ptr, HttpResult);
  using Resume = zolt::detail::Resumer<Outcome>;
  using Instant = std::chrono::steady_clock::time_point;

  // A request that cannot be sent as it stands is a Build error; nothing is sent then.
  static std::expected<std::shared_ptr<Transfer>, HttpError> build(const HttpClientOptions& options,
                                                                   HttpRequest request,
                                                                   Instant started);

  Transfer(HttpRequest request, Instant started);
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer();

  CURL* easy() const { return easy_; }

  // Hands the transfer to `engine`, or resumes at once when it was cancelled already.
  void start(const std::shared_ptr<CurlEngine>& engine, Resume resume);
  // The awaiting coroutine's cancellation: it resumes at once, the engine drops the transfer.
  void cancel(std::uint64_t);
  bool cancelled() const;
  // Engine thread, once the easy handle has left the multi handle.
  void finish(CURLcode code);

 private:
  void configure(const HttpClientOptions& options);
  HttpResult outcome(CURLcode code);
  HttpError error(HttpErrorPhase phase, std::string_view what) const;
  std::optional<Resume> take_resume();

  static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* self);
  static int on_prerequest(void* self, char*, char*, int, int);

  const HttpRequest request_;
  const Instant started_;
  CURL* easy_ = nullptr;
  curl_slist* header_list_ = nullptr;
  char error_buffer_[CURL_ERROR_SIZE] = {};

  // Engine thread only.
  HttpHeaders headers_;
  std::string body_;
  std::optional<Instant> head_at_;
  bool sent_ = false;  // a connection was made and the request handed to it
  bool head_this_attempt_ = false;
  bool refused_resend_ = false;

  std::weak_ptr<CurlEngine> engine_;  // set by start()
  mutable std::mutex mutex_;
  std::optional<Resume> resume_;  // guarded by mutex_
  bool cancelled_ = false;        // guarded by mutex_
};

}  // namespace zolt::net::detail
