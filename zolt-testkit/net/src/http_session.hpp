#pragma once
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <memory>
#include <zolt/core/task.hpp>

#include "server_state.hpp"

namespace zolt::testkit::detail {

// Serves one accepted connection until either side closes it: the TLS handshake when `tls` is
// set, then requests one after another, or a websocket once one is upgraded.
Task<void> serve_connection(std::shared_ptr<ServerState> state,
                            std::shared_ptr<boost::asio::ssl::context> tls,
                            boost::asio::ip::tcp::socket socket);

}  // namespace zolt::testkit::detail
