#include <algorithm>
#include <atomic>
#include <utility>
#include <zolt/shell/event_subscriptions.hpp>

namespace zolt::shell {

namespace {
// Ids are handed to page scripts as numbers; counted process-wide so a reloaded page never meets
// an id of its previous document.
std::atomic<std::uint32_t> next_id{1};
}  // namespace

std::uint32_t EventSubscriptions::listen(std::string event) {
  std::uint32_t id = next_id.fetch_add(1, std::memory_order_relaxed);
  events_by_id_.emplace(id, std::move(event));
  return id;
}

bool EventSubscriptions::unlisten(std::string_view event, std::uint32_t id) {
  auto found = events_by_id_.find(id);
  if (found == events_by_id_.end() || found->second != event) return false;
  events_by_id_.erase(found);
  return true;
}

bool EventSubscriptions::listens_for(std::string_view event) const {
  return std::any_of(events_by_id_.begin(), events_by_id_.end(),
                     [&](const auto& subscription) { return subscription.second == event; });
}

void EventSubscriptions::offer(std::string_view event, const std::string& envelope) {
  if (listens_for(event)) pending_.push_back(envelope);
}

std::vector<std::string> EventSubscriptions::take() { return std::exchange(pending_, {}); }

void EventSubscriptions::clear() {
  events_by_id_.clear();
  pending_.clear();
}

}  // namespace zolt::shell
