#pragma once
// The table of event listeners a page keeps behind its bridge, as script text that both the
// desktop shell's page script and the test bridge's embed, so both deliver events alike.
#include <string>
#include <string_view>

namespace zolt::app {

// A script expression whose value is a new, empty table: add(id, event, callback), remove(id),
// isEmpty() and deliver(envelope), which calls the listeners of envelope.event in the order they
// were added. A listener that throws is reported on the console and the rest still run.
inline constexpr std::string_view kPageListenerTable = R"js((() => {
  'use strict';
  const listeners = new Map();
  return Object.freeze({
    add: (id, event, callback) => {
      listeners.set(id, { event, callback });
    },
    remove: (id) => {
      listeners.delete(id);
    },
    isEmpty: () => listeners.size === 0,
    deliver: (envelope) => {
      // A copy: a listener may listen or unlisten while the event is delivered.
      for (const listener of [...listeners.values()]) {
        if (listener.event !== envelope.event) continue;
        try {
          listener.callback(envelope);
        } catch (error) {
          console.error(error);
        }
      }
    },
  });
})())js";

// The page script that calls `bridge`, the text of a function taking the table as its one
// argument, with a new table; the table stays private to the function.
inline std::string with_listener_table(std::string_view bridge) {
  return "(" + std::string(bridge) + ")(" + std::string(kPageListenerTable) + ");\n";
}

}  // namespace zolt::app
