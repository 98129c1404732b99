#include <webkit2/webkit2.h>

#include <string>
#include <string_view>
#include <zolt/app/page_listener_table.hpp>

#include "page_scripts.hpp"

namespace zolt::shell {

namespace {

// The page's whole view of the shell, a function of the page's listener table. Every message is
// JSON text on the one channel; every answer is {"ok": value} or {"error": value}. Events arrive
// by asking for the next batch, one request outstanding at a time, so the page gets no entry
// point besides the three functions.
constexpr std::string_view kBridgeScript = R"js((listeners) => {
  'use strict';
  const channel = window.webkit.messageHandlers.zolt;
  const post = (message) =>
    channel.postMessage(JSON.stringify(message)).then((text) => {
      const answer = JSON.parse(text);
      if (Object.prototype.hasOwnProperty.call(answer, 'error')) throw answer.error;
      return answer.ok;
    });
  let polling = false;
  const poll = () => {
    if (polling || listeners.isEmpty()) return;
    polling = true;
    post({ kind: 'events' }).then(
      (envelopes) => {
        polling = false;
        envelopes.forEach(listeners.deliver);
        poll();
      },
      () => {
        polling = false;
      },
    );
  };
  const bridge = Object.freeze({
    invoke: (command, args) => post({ kind: 'invoke', command, args: args ?? {} }),
    listen: (event, callback) =>
      post({ kind: 'listen', event }).then((id) => {
        listeners.add(id, event, callback);
        poll();
        return id;
      }),
    unlisten: (event, id) => {
      listeners.remove(id);
      return post({ kind: 'unlisten', event, id }).then(() => undefined);
    },
  });
  Object.defineProperty(window, '__ZOLT_SHELL__', { value: true });
  Object.defineProperty(window, '__ZOLT_BRIDGE__', { value: bridge });
})js";

// A primary click without Meta or Alt that the page left alone, on a link that opens a new window
// or is clicked with Ctrl or Shift, goes to the system's default handler when its scheme is one
// of the four below; the shell checks the scheme again.
constexpr const char* kLinkOpenerScript = R"js((() => {
  'use strict';
  const channel = window.webkit.messageHandlers.zolt;
  const schemes = ['http:', 'https:', 'mailto:', 'tel:'];
  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = event.target instanceof Element ? event.target.closest('a[href], area[href]') : null;
    if (!link || typeof link.href !== 'string') return;
    if (link.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;
    let url;
    try {
      url = new URL(link.href);
    } catch {
      return;
    }
    if (!schemes.includes(url.protocol)) return;
    event.preventDefault();
    channel.postMessage(JSON.stringify({ kind: 'open', url: url.href })).catch(() => {});
  });
})();)js";

void add_script(WebKitUserContentManager* manager, const char* source) {
  WebKitUserScript* script =
      webkit_user_script_new(source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

}  // namespace

void add_page_scripts(WebKitUserContentManager* manager) {
  add_script(manager, app::with_listener_table(kBridgeScript).c_str());
  add_script(manager, kLinkOpenerScript);
}

}  // namespace zolt::shell
