#include <gtest/gtest.h>
#include <zolt/shell/bridge_protocol.hpp>

namespace zolt::shell {
namespace {

TEST(BridgeProtocol, ReadsEachRequest) {
  auto invoke = parse_bridge_message(R"({"kind":"invoke","command":"app_info","args":{"a":1}})");
  ASSERT_TRUE(invoke);
  const auto& call = std::get<InvokeRequest>(*invoke);
  EXPECT_EQ(call.command, "app_info");
  EXPECT_EQ(call.args, nlohmann::json({{"a", 1}}));

  auto bare = parse_bridge_message(R"({"kind":"invoke","command":"ui_ready"})");
  ASSERT_TRUE(bare);
  EXPECT_EQ(std::get<InvokeRequest>(*bare).args, nlohmann::json::object());

  auto listen = parse_bridge_message(R"({"kind":"listen","event":"tick"})");
  ASSERT_TRUE(listen);
  EXPECT_EQ(std::get<ListenRequest>(*listen).event, "tick");

  auto unlisten = parse_bridge_message(R"({"kind":"unlisten","event":"tick","id":7})");
  ASSERT_TRUE(unlisten);
  EXPECT_EQ(std::get<UnlistenRequest>(*unlisten).id, 7u);

  EXPECT_TRUE(std::holds_alternative<NextEventsRequest>(
      parse_bridge_message(R"({"kind":"events"})").value()));
  EXPECT_EQ(std::get<OpenLinkRequest>(
                parse_bridge_message(R"({"kind":"open","url":"https://x.in"})").value())
                .url,
            "https://x.in");
}

TEST(BridgeProtocol, RefusesMalformedMessages) {
  const char* kMessages[] = {
      "",
      "[]",
      R"("invoke")",
      R"({"command":"x"})",
      R"({"kind":"invoke"})",
      R"({"kind":"invoke","command":5})",
      R"({"kind":"invoke","command":"x","args":[1]})",
      R"({"kind":"listen"})",
      R"({"kind":"unlisten","event":"tick"})",
      R"({"kind":"unlisten","event":"tick","id":-1})",
      R"({"kind":"unlisten","event":"tick","id":4294967296})",
      R"({"kind":"open"})",
      R"({"kind":"emit","event":"tick"})",
  };
  for (const char* message : kMessages) {
    EXPECT_FALSE(parse_bridge_message(message)) << message;
  }
}

TEST(BridgeProtocol, AnswersAreJson) {
  EXPECT_EQ(ok_answer("null"), R"({"ok":null})");
  EXPECT_EQ(error_answer("Dovra is locked"), R"({"error":"Dovra is locked"})");
  // A bad byte in a back-end text must not cost the page its answer.
  EXPECT_EQ(error_answer("bad \xff byte"), "{\"error\":\"bad \xef\xbf\xbd byte\"}");
  EXPECT_EQ(events_answer({event_envelope("tick", {{"ltp", "1.5"}}), event_envelope("x", nullptr)}),
            R"({"ok":[{"event":"tick","payload":{"ltp":"1.5"}},{"event":"x","payload":null}]})");
  EXPECT_EQ(events_answer({}), R"({"ok":[]})");
}

}  // namespace
}  // namespace zolt::shell
