#pragma once
// What the browser sign-in flows share: a listener on a loopback port that catches the broker's
// redirect, and readers of the redirect address.
#include <boost/url/url.hpp>
#include <boost/url/url_view.hpp>
#include <cstdint>
#include <expected>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <zolt/core/clock.hpp>
#include <zolt/core/task.hpp>

namespace zolt::broker {

struct LoopbackRedirect {
  std::uint16_t port = 0;   // the broker's fixed port on 127.0.0.1
  std::string broker = {};  // display name, as in "Return to Dovra to finish connecting Zerodha."
  Milliseconds time_limit{0};  // the flows pass 300 s
  // The state the flow sent with its sign-in. Only a request whose "state" query parameter equals
  // it reaches the handler; any other is declined, so a forged or stale redirect never ends the
  // wait. Required: an empty one is refused with std::invalid_argument.
  std::string expected_state = {};
};

// A flow's answer to one request address: nothing declines it (not the awaited redirect); a value
// is final, the flow's result or an error text.
template <class T>
using LoopbackAnswer = std::optional<std::expected<T, std::string>>;

template <class T>
using LoopbackHandler = std::function<LoopbackAnswer<T>(const boost::urls::url_view& address)>;

namespace detail {

// The listener itself: true from `final_answer` ends the wait; a text of its own comes back when
// it could not listen, an accept failed or the time ran out.
Task<std::optional<std::string>> serve_loopback(
    LoopbackRedirect redirect, std::function<bool(const boost::urls::url_view&)> final_answer,
    Clock& clock);

}  // namespace detail

// Listens on 127.0.0.1 at `redirect.port` and answers each request in turn: 404 with an empty
// body to a declined one, 200 with a page asking the user to close the tab to a final one, which
// ends the wait with the handler's answer. Fails with "cannot listen on 127.0.0.1:{port} for the
// {broker} redirect: {reason}", "timed out waiting for the {broker} sign-in", or the text of a
// failed accept. The port is released when the wait ends or is dropped.
template <class T>
Task<std::expected<T, std::string>> wait_for_loopback_redirect(LoopbackRedirect redirect,
                                                               LoopbackHandler<T> handler,
                                                               Clock& clock = system_clock()) {
  auto answer = std::make_shared<LoopbackAnswer<T>>();
  std::function<bool(const boost::urls::url_view&)> final_answer =
      [handler = std::move(handler), answer](const boost::urls::url_view& address) {
        *answer = handler(address);
        return answer->has_value();
      };
  auto serving = detail::serve_loopback(std::move(redirect), std::move(final_answer), clock);
  auto failure = co_await std::move(serving);
  if (failure) co_return std::unexpected(std::move(*failure));
  co_return std::move(**answer);
}

// The address of a request line: its second word (the target) on "http://127.0.0.1"; nothing for
// a line of fewer than two words or an address that does not parse.
std::optional<boost::urls::url> loopback_request_url(std::string_view request_line);

// The first query parameter, in query order, whose decoded name is one of `names` (exactly) and
// whose decoded value is not empty ("+" read as a blank).
std::optional<std::string> query_param_any(const boost::urls::url_view& address,
                                           std::initializer_list<std::string_view> names);

}  // namespace zolt::broker
