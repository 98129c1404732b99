#pragma once
// What the test bridge changes in what it serves: the policy admits its own origin for fetch
// and websocket, and every page loads the bridge's script first.
#include <string>
#include <string_view>
#include <zolt/app/content_security_policy.hpp>

namespace zolt::app::detail {

// `policy` with "http://127.0.0.1:<port>" and "ws://127.0.0.1:<port>" added to connect-src.
ContentSecurityPolicy with_connect_sources(ContentSecurityPolicy policy, std::string_view origin);

// The page with a script tag for kTestBridgeScript placed first in its head, so the globals
// exist before any of the page's own scripts runs.
std::string with_bridge_script(std::string page);

// The script that defines __ZOLT_SHELL__ and __ZOLT_BRIDGE__ over fetch and the event socket.
std::string_view bridge_script();

}  // namespace zolt::app::detail
