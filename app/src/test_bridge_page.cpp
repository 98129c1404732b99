#include <algorithm>
#include <string>
#include <zolt/app/page_listener_table.hpp>
#include <zolt/app/test_bridge.hpp>

#include "test_bridge_page.hpp"

namespace zolt::app::detail {

ContentSecurityPolicy with_connect_sources(ContentSecurityPolicy policy, std::string_view origin) {
  const std::string http(origin);
  const std::string ws = "ws" + http.substr(http.find(':'));
  auto connect = std::ranges::find(policy.directives, "connect-src", &CspDirective::name);
  if (connect == policy.directives.end()) {
    policy.directives.push_back({"connect-src", {http, ws}});
  } else {
    connect->sources.push_back(http);
    connect->sources.push_back(ws);
  }
  return policy;
}

std::string with_bridge_script(std::string page) {
  const std::string tag = "<script src=\"" + std::string(kTestBridgeScript) + "\"></script>";
  constexpr std::string_view kHead = "<head>";
  const auto head = page.find(kHead);
  page.insert(head == std::string::npos ? 0 : head + kHead.size(), tag);
  return page;
}

std::string_view bridge_script() {
  // Listeners are kept in the page; the socket carries every event, in the order emitted.
  static const std::string script = with_listener_table(R"((listeners) => {
  let nextId = 1;
  const socket = new WebSocket(`ws://${location.host}/events`);
  const opened = new Promise((resolve, reject) => {
    socket.addEventListener('open', () => resolve(), { once: true });
    socket.addEventListener('close', () => reject(new Error('the test bridge closed its event socket')), { once: true });
  });
  opened.catch(() => {});
  socket.addEventListener('message', (message) => listeners.deliver(JSON.parse(message.data)));
  globalThis.__ZOLT_SHELL__ = true;
  globalThis.__ZOLT_BRIDGE__ = {
    async invoke(command, args) {
      const response = await fetch('/invoke', {
        method: 'POST',
        headers: { 'content-type': 'application/json' },
        body: JSON.stringify({ command, args: args ?? {} }),
      });
      const text = await response.text();
      if (response.ok) return JSON.parse(text);
      if (response.status === )" + std::to_string(kCommandFailedStatus) +
                                                        R"() throw text;
      throw new Error(`test bridge: ${response.status} ${text}`);
    },
    async listen(event, callback) {
      await opened;
      const id = nextId++;
      listeners.add(id, event, callback);
      return id;
    },
    async unlisten(event, id) {
      listeners.remove(id);
    },
  };
})");
  return script;
}

}  // namespace zolt::app::detail
