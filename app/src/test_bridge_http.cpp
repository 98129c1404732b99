// The test bridge's HTTP side: the token check, the files, the bridge script and command calls.
#include <boost/asio/post.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <boost/url/parse.hpp>
#include <optional>
#include <string>
#include <zolt/app/asset_server.hpp>
#include <zolt/app/shell.hpp>
#include <zolt/log/log.hpp>

#include "test_bridge_core.hpp"
#include "test_bridge_events.hpp"
#include "test_bridge_page.hpp"

namespace zolt::app::detail {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

constexpr std::uint64_t kBodyLimit = 16 * 1024 * 1024;
constexpr std::string_view kTarget = "zolt_app_lib::test_bridge";
constexpr std::string_view kInvokePath = "/invoke";
constexpr std::string_view kEventsPath = "/events";
constexpr std::string_view kPlainText = "text/plain; charset=utf-8";
constexpr std::string_view kPolicyHeader = "Content-Security-Policy";

struct Target {
  std::string path;                  // decoded
  std::optional<std::string> token;  // from the query
};

std::optional<Target> parse_target(std::string_view text) {
  auto url = boost::urls::parse_origin_form(text);
  if (!url) return std::nullopt;
  Target target{std::string(url->path()), std::nullopt};
  auto params = url->params();
  if (auto token = params.find("token"); token != params.end()) {
    target.token = std::string((*token).value);
  }
  return target;
}

// The value of cookie `name` among the request's Cookie headers.
std::optional<std::string_view> cookie(const Request& request, std::string_view name) {
  auto [first, last] = request.equal_range(http::field::cookie);
  for (auto header = first; header != last; ++header) {
    std::string_view rest = header->value();
    while (!rest.empty()) {
      const auto end = rest.find(';');
      std::string_view pair = rest.substr(0, end);
      while (pair.starts_with(' ')) pair.remove_prefix(1);
      if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=') {
        return pair.substr(name.size() + 1);
      }
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
  }
  return std::nullopt;
}

enum class Access { Refused, ByCookie, ByQuery };

Access access_of(const TestBridgeCore& core, const Request& request, const Target& target) {
  if (target.token && core.is_token(*target.token)) return Access::ByQuery;
  const auto presented = cookie(request, core.cookie_name());
  if (presented && core.is_token(*presented)) return Access::ByCookie;
  return Access::Refused;
}

Response respond(const Request& request, http::status status, std::string_view type,
                 std::string body) {
  Response response{status, request.version()};
  response.set(http::field::content_type, type);
  response.set(http::field::cache_control, "no-store");
  response.body() = std::move(body);
  response.keep_alive(request.keep_alive());
  response.prepare_payload();
  // A reply to HEAD announces its length but carries no body.
  if (request.method() == http::verb::head) response.body().clear();
  return response;
}

Response not_allowed(const Request& request, std::string_view allow) {
  auto response = respond(request, http::status::method_not_allowed, kPlainText, "not allowed");
  response.set(http::field::allow, allow);
  return response;
}

Response file_response(const TestBridgeCore& core, const Request& request,
                       const std::string& path) {
  if (path == kTestBridgeScript) {
    return respond(request, http::status::ok, "text/javascript", std::string(bridge_script()));
  }
  auto asset = serve(core.files(), core.policy(), path);
  for (const auto& miss : asset.misses) {
    log::debug(kTarget, "no front-end file", log::kv("path", path), log::kv("tried", miss));
  }
  if (asset.status != 200) {
    return respond(request, static_cast<http::status>(asset.status), kPlainText, "no such file");
  }
  const bool page = asset.content_security_policy.has_value();
  auto body = page ? with_bridge_script(std::move(asset.body)) : std::move(asset.body);
  auto response = respond(request, http::status::ok, asset.content_type, std::move(body));
  if (page) response.set(kPolicyHeader, *asset.content_security_policy);
  return response;
}

// {"command": text, "args": object (optional)} to a call from the main window.
std::optional<IpcCall> call_of(const std::string& body) {
  auto json = nlohmann::json::parse(body, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  const auto command = json.find("command");
  if (command == json.end() || !command->is_string()) return std::nullopt;
  auto args = json.value("args", nlohmann::json::object());
  if (!args.is_object()) return std::nullopt;
  return IpcCall{command->get<std::string>(), std::move(args), std::string(kMainWindow), {}};
}

Task<Response> command_response(std::shared_ptr<TestBridgeCore> core, Request request) {
  auto call = call_of(request.body());
  if (!call) {
    co_return respond(request, http::status::bad_request, kPlainText,
                      R"(expected {"command": text, "args": object})");
  }
  auto [sender, receiver] = bounded_channel<IpcReply>(1);
  // The sink is the only sending end: a call dropped unanswered closes the channel.
  call->reply = [sender = std::move(sender)](IpcReply reply) mutable {
    (void)sender.try_send(std::move(reply));
  };
  if (!core->invoke(std::move(*call))) {
    co_return respond(request, http::status::service_unavailable, kPlainText, "stopped");
  }
  auto next = receiver.recv();
  auto reply = co_await std::move(next);
  if (!reply) {
    co_return respond(request, http::status::internal_server_error, kPlainText,
                      "the call was dropped without a reply");
  }
  if (!*reply) {
    co_return respond(request, static_cast<http::status>(kCommandFailedStatus), kPlainText,
                      std::move(reply->error()));
  }
  co_return respond(request, http::status::ok, "application/json",
                    (*reply)->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

Task<Response> response_to(std::shared_ptr<TestBridgeCore> core, Request request,
                           Target target) {
  if (target.path == kInvokePath) {
    if (request.method() != http::verb::post) co_return not_allowed(request, "POST");
    auto answer = command_response(std::move(core), std::move(request));
    co_return co_await std::move(answer);
  }
  if (target.path == kEventsPath) {
    co_return respond(request, http::status::upgrade_required, kPlainText, "websocket only");
  }
  if (request.method() != http::verb::get && request.method() != http::verb::head) {
    co_return not_allowed(request, "GET, HEAD");
  }
  co_return file_response(*core, request, target.path);
}

class HttpConnection : public BridgeConnection,
                       public std::enable_shared_from_this<HttpConnection> {
 public:
  explicit HttpConnection(asio::ip::tcp::socket socket) : stream_(std::move(socket)) {}

  void close() override {
    asio::post(stream_.get_executor(), [self = shared_from_this()] {
      if (self->handed_over_) return;
      boost::system::error_code ignored;
      self->stream_.socket().close(ignored);
    });
  }

  static Task<void> serve(std::shared_ptr<TestBridgeCore> core,
                          std::shared_ptr<HttpConnection> self) {
    beast::flat_buffer buffer;
    while (true) {
      http::request_parser<http::string_body> parser;
      parser.body_limit(kBodyLimit);
      auto [read_error, read_size] =
          co_await http::async_read(self->stream_, buffer, parser, kTupled);
      if (read_error) co_return;
      auto request = parser.release();
      const auto target = parse_target(request.target());
      const auto access = target ? access_of(*core, request, *target) : Access::Refused;
      if (access != Access::Refused && target->path == kEventsPath &&
          beast::websocket::is_upgrade(request)) {
        self->handed_over_ = true;
        serve_events(core, std::move(self->stream_), std::move(request));
        co_return;
      }
      Response response;
      if (access == Access::Refused) {
        response = respond(request, http::status::forbidden, kPlainText, "forbidden");
      } else {
        auto answer = response_to(core, std::move(request), *target);
        response = co_await std::move(answer);
      }
      if (access == Access::ByQuery) {
        response.set(http::field::set_cookie, core->cookie_name() + "=" + core->token() +
                                                  "; Path=/; HttpOnly; SameSite=Strict");
      }
      auto [write_error, write_size] =
          co_await http::async_write(self->stream_, response, kTupled);
      if (write_error || !response.keep_alive()) co_return;
    }
  }

 private:
  beast::tcp_stream stream_;
  bool handed_over_ = false;  // the stream went to an event socket
};

}  // namespace

void serve_connection(std::shared_ptr<TestBridgeCore> core, asio::ip::tcp::socket socket) {
  auto executor = socket.get_executor();
  auto connection = std::make_shared<HttpConnection>(std::move(socket));
  core->track(connection);
  asio::co_spawn(executor, HttpConnection::serve(std::move(core), std::move(connection)),
                 asio::detached);
}

}  // namespace zolt::app::detail
