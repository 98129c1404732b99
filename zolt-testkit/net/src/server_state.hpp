#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include <zolt/testkit/fake_broker_server.hpp>

#include "poster.hpp"

namespace zolt::testkit::detail {

// What the server's thread and the test's thread share: the script, what was received, the
// connections open and the websockets not yet handed out.
class ServerState {
 public:
  explicit ServerState(std::shared_ptr<Poster> poster) : poster_(std::move(poster)) {}

  const std::shared_ptr<Poster>& poster() const { return poster_; }

  void script(std::string method, std::string path, ScriptedReply reply, bool once);
  void accept_websockets(std::string path);

  // Server side.
  bool is_websocket_path(const std::string& path) const;
  void record(ReceivedRequest request);
  ScriptedReply answer(ReceivedRequest request);  // records it, then picks the scripted reply
  void connection_opened();
  void connection_closed();
  void websocket_accepted(std::shared_ptr<FakeWebSocket> websocket);

  // Test side.
  std::vector<ReceivedRequest> requests() const;
  bool wait_for_requests(std::size_t count, Milliseconds limit) const;
  std::size_t open_connections() const;
  bool wait_for_open_connections(std::size_t count, Milliseconds limit) const;
  std::shared_ptr<FakeWebSocket> wait_for_websocket(Milliseconds limit);

 private:
  using Route = std::pair<std::string, std::string>;  // method, path

  template <class Change>
  void change(Change apply) {
    {
      std::lock_guard lock(mutex_);
      apply();
    }
    changed_.notify_all();
  }

  const std::shared_ptr<Poster> poster_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::map<Route, ScriptedReply> standing_;
  std::map<Route, std::deque<ScriptedReply>> once_;
  std::set<std::string> websocket_paths_;
  std::vector<ReceivedRequest> requests_;
  std::size_t connections_ = 0;
  std::deque<std::shared_ptr<FakeWebSocket>> websockets_;
};

// Counts one connection for as long as it lives.
class OpenConnection {
 public:
  explicit OpenConnection(std::shared_ptr<ServerState> state) : state_(std::move(state)) {
    state_->connection_opened();
  }
  OpenConnection(const OpenConnection&) = delete;
  OpenConnection& operator=(const OpenConnection&) = delete;
  ~OpenConnection() { state_->connection_closed(); }

 private:
  std::shared_ptr<ServerState> state_;
};

}  // namespace zolt::testkit::detail
