#pragma once
// What travels between a page's bridge script and the shell: every message is one JSON text
// posted on the page's one channel, and every answer one JSON text, {"ok": value} or
// {"error": value}, that the script resolves or rejects its promise with.
#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace zolt::shell {

// The name of the channel the bridge script posts on.
inline constexpr std::string_view kBridgeChannel = "zolt";

struct InvokeRequest {
  std::string command;
  nlohmann::json args;  // always an object
};
struct ListenRequest {
  std::string event;
};
struct UnlistenRequest {
  std::string event;
  std::uint32_t id = 0;
};
// The page asks for the next emitted events it listens for; answered once there are some.
struct NextEventsRequest {};
// A link the page's link opener hands to the system's default handler.
struct OpenLinkRequest {
  std::string url;
};

using BridgeRequest = std::variant<InvokeRequest, ListenRequest, UnlistenRequest,
                                   NextEventsRequest, OpenLinkRequest>;

// The request a message carries, or why it is not one.
std::expected<BridgeRequest, std::string> parse_bridge_message(std::string_view text);

// Answers, as the script reads them. `result` and `payload` are JSON texts.
std::string ok_answer(std::string_view result);
std::string error_answer(std::string_view message);

// One emitted event as the page's listeners receive it: {"event": name, "payload": payload}.
std::string event_envelope(std::string_view event, const nlohmann::json& payload);

// The answer to a NextEventsRequest: the envelopes in emit order.
std::string events_answer(const std::vector<std::string>& envelopes);

}  // namespace zolt::shell
