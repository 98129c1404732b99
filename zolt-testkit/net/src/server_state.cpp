#include "server_state.hpp"

namespace zolt::testkit::detail {

void ServerState::script(std::string method, std::string path, ScriptedReply reply, bool once) {
  std::lock_guard lock(mutex_);
  Route route{std::move(method), std::move(path)};
  if (once) {
    once_[route].push_back(std::move(reply));
  } else {
    standing_[route] = std::move(reply);
  }
}

void ServerState::accept_websockets(std::string path) {
  std::lock_guard lock(mutex_);
  websocket_paths_.insert(std::move(path));
}

bool ServerState::is_websocket_path(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return websocket_paths_.contains(path);
}

void ServerState::record(ReceivedRequest request) {
  change([&] { requests_.push_back(std::move(request)); });
}

ScriptedReply ServerState::answer(ReceivedRequest request) {
  ScriptedReply reply;
  reply.status = 404;
  change([&] {
    const Route route{request.method, request.path};
    if (auto queued = once_.find(route); queued != once_.end() && !queued->second.empty()) {
      reply = std::move(queued->second.front());
      queued->second.pop_front();
    } else if (auto standing = standing_.find(route); standing != standing_.end()) {
      reply = standing->second;
    }
    requests_.push_back(std::move(request));
  });
  return reply;
}

void ServerState::connection_opened() {
  change([&] { ++connections_; });
}

void ServerState::connection_closed() {
  change([&] { --connections_; });
}

void ServerState::websocket_accepted(std::shared_ptr<FakeWebSocket> websocket) {
  change([&] { websockets_.push_back(std::move(websocket)); });
}

std::vector<ReceivedRequest> ServerState::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

bool ServerState::wait_for_requests(std::size_t count, Milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
}

std::size_t ServerState::open_connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

bool ServerState::wait_for_open_connections(std::size_t count, Milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return connections_ == count; });
}

std::shared_ptr<FakeWebSocket> ServerState::wait_for_websocket(Milliseconds limit) {
  std::unique_lock lock(mutex_);
  if (!changed_.wait_for(lock, limit, [&] { return !websockets_.empty(); })) return nullptr;
  auto websocket = std::move(websockets_.front());
  websockets_.pop_front();
  return websocket;
}

}  // namespace zolt::testkit::detail
