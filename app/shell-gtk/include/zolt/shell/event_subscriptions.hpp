#pragma once
// The events one page listens for, and what was emitted for it and not yet taken. The page asks
// for the next events with one outstanding request at a time; the shell answers it as soon as
// there is something to hand over.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::shell {

class EventSubscriptions {
 public:
  // The new subscription's id, unique within the process.
  std::uint32_t listen(std::string event);
  // Whether the page held that subscription to that event.
  bool unlisten(std::string_view event, std::uint32_t id);
  bool listens_for(std::string_view event) const;

  // Keeps an emitted event's envelope when the page listens for `event`.
  void offer(std::string_view event, const std::string& envelope);
  // The kept envelopes in emit order, and none kept after.
  std::vector<std::string> take();
  bool has_pending() const { return !pending_.empty(); }

  // A new document in the window: its subscriptions and pending events belonged to the old one.
  void clear();

 private:
  std::map<std::uint32_t, std::string> events_by_id_;
  std::vector<std::string> pending_;
};

}  // namespace zolt::shell
