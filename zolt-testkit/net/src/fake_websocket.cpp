#include <utility>
#include <zolt/testkit/fake_websocket.hpp>

#include "websocket_link.hpp"

namespace zolt::testkit {

using detail::WebSocketCommand;

FakeWebSocket::FakeWebSocket(ReceivedRequest upgrade, std::shared_ptr<detail::WebSocketLink> link)
    : upgrade_(std::move(upgrade)), link_(std::move(link)) {}

FakeWebSocket::~FakeWebSocket() = default;

void FakeWebSocket::send_text(std::string text) {
  link_->command({WebSocketCommand::Kind::Text, std::move(text)});
}

void FakeWebSocket::send_binary(std::string data) {
  link_->command({WebSocketCommand::Kind::Binary, std::move(data)});
}

void FakeWebSocket::close(std::uint16_t code) {
  link_->command({WebSocketCommand::Kind::Close, {}, code});
}

void FakeWebSocket::drop() { link_->command({WebSocketCommand::Kind::Drop, {}}); }

std::optional<WebSocketFrame> FakeWebSocket::wait_for_frame(Milliseconds limit) {
  return link_->wait_for_frame(limit);
}

bool FakeWebSocket::wait_for_end(Milliseconds limit) { return link_->wait_for_end(limit); }

}  // namespace zolt::testkit
