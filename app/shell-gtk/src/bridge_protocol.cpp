#include <fmt/format.h>

#include <limits>
#include <zolt/shell/bridge_protocol.hpp>

namespace zolt::shell {

namespace {

using Json = nlohmann::json;

// Text the back end produced is not trusted to be valid UTF-8; a bad byte must not lose the answer.
std::string dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::expected<std::string, std::string> text_field(const Json& message, const char* key) {
  auto found = message.find(key);
  if (found == message.end() || !found->is_string()) {
    return std::unexpected(fmt::format("the bridge message lacks the text `{}`", key));
  }
  return found->get<std::string>();
}

std::expected<BridgeRequest, std::string> invoke_request(const Json& message) {
  auto command = text_field(message, "command");
  if (!command) return std::unexpected(command.error());
  auto args = message.find("args");
  if (args == message.end() || args->is_null()) return InvokeRequest{*command, Json::object()};
  if (!args->is_object()) return std::unexpected("the arguments of a command are an object");
  return InvokeRequest{*command, *args};
}

std::expected<BridgeRequest, std::string> unlisten_request(const Json& message) {
  auto event = text_field(message, "event");
  if (!event) return std::unexpected(event.error());
  auto id = message.find("id");
  if (id == message.end() || !id->is_number_unsigned() ||
      id->get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
    return std::unexpected("unlisten takes the id that listen answered");
  }
  return UnlistenRequest{*event, id->get<std::uint32_t>()};
}

}  // namespace

std::expected<BridgeRequest, std::string> parse_bridge_message(std::string_view text) {
  Json message = Json::parse(text, nullptr, false);
  if (message.is_discarded() || !message.is_object()) {
    return std::unexpected("the bridge message is not a JSON object");
  }
  auto kind = text_field(message, "kind");
  if (!kind) return std::unexpected(kind.error());
  if (*kind == "invoke") return invoke_request(message);
  if (*kind == "unlisten") return unlisten_request(message);
  if (*kind == "events") return NextEventsRequest{};
  if (*kind == "listen") {
    auto event = text_field(message, "event");
    if (!event) return std::unexpected(event.error());
    return ListenRequest{*event};
  }
  if (*kind == "open") {
    auto url = text_field(message, "url");
    if (!url) return std::unexpected(url.error());
    return OpenLinkRequest{*url};
  }
  return std::unexpected(fmt::format("unknown bridge message `{}`", *kind));
}

std::string ok_answer(std::string_view result) { return fmt::format(R"({{"ok":{}}})", result); }

std::string error_answer(std::string_view message) {
  return dump(Json{{"error", message}});
}

std::string event_envelope(std::string_view event, const nlohmann::json& payload) {
  return dump(Json{{"event", event}, {"payload", payload}});
}

std::string events_answer(const std::vector<std::string>& envelopes) {
  return ok_answer(fmt::format("[{}]", fmt::join(envelopes, ",")));
}

}  // namespace zolt::shell
