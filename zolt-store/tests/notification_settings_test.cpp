#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <zolt/core/json_reader.hpp>
#include <zolt/core/json_writer.hpp>
#include <zolt/store/notification_settings.hpp>
#include <zolt/store/settings.hpp>

#include "strategy_rows_fixture.hpp"

namespace zolt::store {
namespace {

using enum NotifyCategory;

constexpr std::string_view kWritten =
    R"({"os":{"enabled":true,"categories":["trades","errors"]},)"
    R"("telegram":{"enabled":false,"chatId":null,"categories":["risk","risk"],"commands":false},)"
    R"("whatsapp":{"enabled":false,"phoneNumberId":"","to":"","template":"zolt_alert",)"
    R"("language":"en","categories":[]}})";

NotifySettings sample() {
  return NotifySettings{OsPrefs{true, {Trades, Errors}},
                        TelegramPrefs{false, std::nullopt, {Risk, Risk}, false},
                        WhatsAppPrefs{false, "", "", "zolt_alert", "en", {}}};
}

// kWritten with each `from` text replaced by its `to`.
std::string with(std::initializer_list<std::pair<std::string_view, std::string_view>> edits) {
  std::string text(kWritten);
  for (const auto& [from, to] : edits) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

TEST(NotificationSettings, WritesMembersInOrderWithChatIdNull) {
  EXPECT_EQ(json::write(nlohmann::ordered_json(sample())), kWritten);
  EXPECT_EQ(json::decode<NotifySettings>(kWritten).value(), sample());
}

TEST(NotificationSettings, ReadingRules) {
  NotifySettings with_chat = sample();
  with_chat.telegram.chat_id = "-100";
  with_chat.telegram.commands = true;
  struct Case {
    std::string text;
    std::string error;  // the reader's message; empty: reads as `expected`
    NotifySettings expected;
  };
  const Case kCases[] = {
      {with({{R"("chatId":null,)", ""}, {R"(,"commands":false)", ""}}), "", sample()},
      {with({{R"({"os")", R"({"fax":{"enabled":1},"os")"},
             {R"("chatId":null)", R"("x":[],"chatId":"-100")"},
             {R"("commands":false)", R"("commands":true)"}}),
       "", with_chat},
      {with({{R"(["trades")", R"(["Trades")"}}),
       "unknown variant `Trades`, expected one of `trades`, `errors`, `risk`, `connection`",
       {}},
      {with({{R"("language":"en",)", ""}}), "missing field `language`", {}},
      {with({{R"("telegram":{)", R"("telegram":[],"t":{)"}}),
       "invalid type: sequence, expected struct TelegramPrefs",
       {}},
      {with({{R"("categories":[]}})", R"("categories":"risk"}})"}}),
       "invalid type: string \"risk\", expected a sequence",
       {}},
      {with({{R"("enabled":true,)", R"("enabled":true,"enabled":true,)"}}),
       "duplicate field `enabled`",
       {}},
      {with({{R"("chatId":null)", R"("chatId":7)"}}),
       "invalid type: integer `7`, expected a string",
       {}},
  };
  for (const auto& c : kCases) {
    auto read = json::decode<NotifySettings>(c.text);
    if (c.error.empty()) {
      EXPECT_EQ(read.value(), c.expected) << c.text;
    } else {
      EXPECT_EQ(read ? std::string() : read.error().message, c.error) << c.text;
    }
  }
}

class NotificationSettingsIntegration : public testing::StoreIntegrationBase {};

TEST_F(NotificationSettingsIntegration, RoundTripsThroughTheSettingsTable) {
  NotifySettings settings = sample();
  settings.telegram.chat_id = "12345";
  ASSERT_TRUE(
      call(put_setting(*store, std::string(kNotifyConfigKey), nlohmann::ordered_json(settings)))
          .has_value());
  EXPECT_EQ(call(get_setting<NotifySettings>(*store, std::string(kNotifyConfigKey))).value(),
            settings);
  EXPECT_EQ(call(get_setting<NotifySettings>(*store, "absent")).value(), std::nullopt);
}

}  // namespace
}  // namespace zolt::store
