#pragma once
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace zolt::testkit::detail {

// Completion token of the server's awaits: errors come back as values, since a client that goes
// away is an ordinary event for a test server.
inline constexpr auto kTupled = boost::asio::as_tuple(boost::asio::use_awaitable);

}  // namespace zolt::testkit::detail
