#include "websocket_link.hpp"

#include <utility>

namespace zolt::testkit::detail {

void WebSocketLink::set_wake(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

void WebSocketLink::command(WebSocketCommand command) {
  std::lock_guard lock(mutex_);
  if (ended_) return;
  outbox_.push_back(std::move(command));
  if (wake_) wake_();
}

std::optional<WebSocketFrame> WebSocketLink::wait_for_frame(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, limit, [&] { return !inbox_.empty() || ended_; });
  if (inbox_.empty()) return std::nullopt;
  auto frame = std::move(inbox_.front());
  inbox_.pop_front();
  return frame;
}

bool WebSocketLink::wait_for_end(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return ended_; });
}

void WebSocketLink::received(WebSocketFrame frame) {
  {
    std::lock_guard lock(mutex_);
    inbox_.push_back(std::move(frame));
  }
  changed_.notify_all();
}

void WebSocketLink::end() {
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
    outbox_.clear();
  }
  changed_.notify_all();
}

bool WebSocketLink::ended() const {
  std::lock_guard lock(mutex_);
  return ended_;
}

std::optional<WebSocketCommand> WebSocketLink::next_command() {
  std::lock_guard lock(mutex_);
  if (ended_ || outbox_.empty()) return std::nullopt;
  auto command = std::move(outbox_.front());
  outbox_.pop_front();
  return command;
}

}  // namespace zolt::testkit::detail
