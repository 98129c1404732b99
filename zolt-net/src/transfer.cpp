#include "transfer.hpp"

#include <fmt/format.h>

#include <boost/asio/error.hpp>
#include <boost/system/system_error.hpp>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "curl_engine.hpp"
#include "request_check.hpp"

namespace zolt::net::detail {
namespace {

template <class Value>
void set_option(CURL* easy, CURLoption option, Value value) {
  if (auto code = curl_easy_setopt(easy, option, value); code != CURLE_OK) {
    throw std::logic_error(fmt::format("libcurl refused an option: {}", curl_easy_strerror(code)));
  }
}

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool carries_body(const HttpRequest& request) {
  const auto& method = request.method;
  return !request.body.empty() || method == "POST" || method == "PUT" || method == "PATCH";
}

std::chrono::milliseconds since(Transfer::Instant start, Transfer::Instant end) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(end - start);
}

}  // namespace

std::expected<std::shared_ptr<Transfer>, HttpError> Transfer::build(
    const HttpClientOptions& options, HttpRequest request, Instant started) {
  auto transfer = std::make_shared<Transfer>(std::move(request), started);
  if (auto fault = request_fault(transfer->request_)) {
    return std::unexpected(transfer->error(HttpErrorPhase::Build, *fault));
  }
  transfer->configure(options);
  return transfer;
}

Transfer::Transfer(HttpRequest request, Instant started)
    : request_(std::move(request)), started_(started), easy_(curl_easy_init()) {
  if (!easy_) throw std::bad_alloc();
}

Transfer::~Transfer() {
  curl_easy_cleanup(easy_);
  curl_slist_free_all(header_list_);
}

void Transfer::configure(const HttpClientOptions& options) {
  set_option(easy_, CURLOPT_NOSIGNAL, 1L);
  set_option(easy_, CURLOPT_ERRORBUFFER, error_buffer_);
  set_option(easy_, CURLOPT_URL, request_.url.c_str());
  set_option(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
  set_option(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set_option(easy_, CURLOPT_FOLLOWLOCATION, 1L);
  set_option(easy_, CURLOPT_MAXREDIRS, 10L);
  set_option(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);

  if (request_.method == "HEAD") {
    set_option(easy_, CURLOPT_NOBODY, 1L);
  } else if (carries_body(request_)) {
    set_option(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
    set_option(easy_, CURLOPT_POSTFIELDS, request_.body.data());
  }
  if (request_.method != "GET" && request_.method != "HEAD" && request_.method != "POST") {
    set_option(easy_, CURLOPT_CUSTOMREQUEST, request_.method.c_str());
  }

  // "Name;" is libcurl's spelling of a header with an empty value. An empty "Expect:" stops
  // libcurl from waiting for "100 Continue" before a large body.
  for (const auto& header : request_.headers) {
    const auto line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
    header_list_ = curl_slist_append(header_list_, line.c_str());
  }
  header_list_ = curl_slist_append(header_list_, "Expect:");
  if (!header_list_) throw std::bad_alloc();
  set_option(easy_, CURLOPT_HTTPHEADER, header_list_);

  if (!options.user_agent.empty()) set_option(easy_, CURLOPT_USERAGENT, options.user_agent.c_str());
  set_option(easy_, CURLOPT_ACCEPT_ENCODING, options.accept_encoding.c_str());
  set_option(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
  if (auto timeout = request_.timeout ? request_.timeout : options.request_timeout) {
    set_option(easy_, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout->count()));
  }
  set_option(easy_, CURLOPT_MAXAGE_CONN, static_cast<long>(options.idle_lifetime.count()));
  set_option(easy_, CURLOPT_TCP_NODELAY, 1L);
  if (options.tcp_keepalive_idle) {
    set_option(easy_, CURLOPT_TCP_KEEPALIVE, 1L);
    set_option(easy_, CURLOPT_TCP_KEEPIDLE, static_cast<long>(options.tcp_keepalive_idle->count()));
  }
  set_option(easy_, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (options.test_ca_pem) {
    curl_blob blob{const_cast<char*>(options.test_ca_pem->data()), options.test_ca_pem->size(),
                   CURL_BLOB_COPY};
    set_option(easy_, CURLOPT_CAINFO_BLOB, &blob);
  }

  set_option(easy_, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
  set_option(easy_, CURLOPT_HEADERDATA, this);
  set_option(easy_, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
  set_option(easy_, CURLOPT_WRITEDATA, this);
  set_option(easy_, CURLOPT_PREREQFUNCTION, &Transfer::on_prerequest);
  set_option(easy_, CURLOPT_PREREQDATA, this);
}

void Transfer::start(const std::shared_ptr<CurlEngine>& engine, Resume resume) {
  std::unique_lock lock(mutex_);
  if (cancelled_) {
    lock.unlock();
    std::move(resume)(
        std::make_exception_ptr(boost::system::system_error(boost::asio::error::operation_aborted)),
        HttpResult{});
    return;
  }
  engine_ = engine;
  resume_.emplace(std::move(resume));
  lock.unlock();
  engine->submit(shared_from_this());
}

void Transfer::cancel(std::uint64_t) {
  std::unique_lock lock(mutex_);
  cancelled_ = true;
  auto resume = std::exchange(resume_, std::nullopt);
  auto engine = engine_.lock();
  lock.unlock();
  if (!resume) return;
  std::move (*resume)(
      std::make_exception_ptr(boost::system::system_error(boost::asio::error::operation_aborted)),
      HttpResult{});
  if (engine) engine->abort(shared_from_this());
}

bool Transfer::cancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

std::optional<Transfer::Resume> Transfer::take_resume() {
  std::lock_guard lock(mutex_);
  return std::exchange(resume_, std::nullopt);
}

void Transfer::finish(CURLcode code) {
  if (auto resume = take_resume()) std::move (*resume)(nullptr, outcome(code));
}

HttpResult Transfer::outcome(CURLcode code) {
  if (code != CURLE_OK) {
    const std::string_view detail = refused_resend_    ? "connection closed without a reply"
                                    : error_buffer_[0] ? std::string_view(error_buffer_)
                                                       : curl_easy_strerror(code);
    return std::unexpected(
        error(sent_ ? HttpErrorPhase::Exchange : HttpErrorPhase::Connect, detail));
  }
  long status = 0;
  curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
  HttpReply reply;
  reply.status = static_cast<std::uint16_t>(status);
  reply.headers = std::move(headers_);
  reply.body = std::move(body_);
  reply.latency = since(started_, head_at_.value_or(std::chrono::steady_clock::now()));
  return reply;
}

HttpError Transfer::error(HttpErrorPhase phase, std::string_view what) const {
  const auto doing = phase == HttpErrorPhase::Build ? "building" : "sending";
  return HttpError{phase,
                   fmt::format("error {} request for url ({}): {}", doing, request_.url, what),
                   since(started_, std::chrono::steady_clock::now())};
}

std::size_t Transfer::on_header(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<Transfer*>(self);
  const std::string_view line(data, size * count);
  // Every reply head starts with its status line: an interim reply, a redirect or the final one.
  if (line.starts_with("HTTP/")) {
    transfer.head_at_ = std::chrono::steady_clock::now();
    transfer.head_this_attempt_ = true;
    transfer.headers_.clear();
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
    transfer.headers_.push_back(
        {std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1)))});
  }
  return line.size();
}

std::size_t Transfer::on_body(char* data, std::size_t size, std::size_t count, void* self) {
  static_cast<Transfer*>(self)->body_.append(data, size * count);
  return size * count;
}

// Called with a connection in hand, just before the request goes out on it: once per attempt.
// A second attempt with no reply head since the first is libcurl resending on a fresh connection
// because a reused one died; a redirect always follows a reply head.
int Transfer::on_prerequest(void* self, char*, char*, int, int) {
  auto& transfer = *static_cast<Transfer*>(self);
  if (transfer.sent_ && !transfer.head_this_attempt_ && transfer.request_.single_attempt) {
    transfer.refused_resend_ = true;
    return CURL_PREREQFUNC_ABORT;
  }
  transfer.sent_ = true;
  transfer.head_this_attempt_ = false;
  return CURL_PREREQFUNC_OK;
}

}  // namespace zolt::net::detail
