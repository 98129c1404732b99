#pragma once
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <memory>

#include "test_bridge_core.hpp"

namespace zolt::app::detail {

// Completes the websocket handshake of `upgrade` and sends every event emitted from now on,
// until either side closes. The stream's executor is the connection's strand.
void serve_events(std::shared_ptr<TestBridgeCore> core, boost::beast::tcp_stream stream,
                  boost::beast::http::request<boost::beast::http::string_body> upgrade);

}  // namespace zolt::app::detail
