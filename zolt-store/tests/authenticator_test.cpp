#include <gtest/gtest.h>

#include <zolt/core/json_writer.hpp>
#include <zolt/store/authenticator.hpp>

#include "app_lock_test_support.hpp"

namespace zolt::store {
namespace {

using namespace std::chrono_literals;
using testing::secret;

constexpr std::string_view kPassword = "right horse battery";

class AuthenticatorIntegration : public testing::SecurityIntegrationBase {
 protected:
  void SetUp() override {
    SecurityIntegrationBase::SetUp();
    store_password(kPassword);
  }
  // The new secret, or the refusal.
  std::expected<std::string, std::string> begin(std::optional<std::string> code = std::nullopt,
                                                std::string_view password = kPassword) {
    std::optional<Secret> typed_code;
    if (code) typed_code = secret(*code);
    auto reply = call(totp_begin(security(), secret(password), std::move(typed_code)));
    if (!reply) return std::unexpected(reply.error());
    EXPECT_EQ(json::write(*reply), R"({"secret":")" + (*reply)["secret"].get<std::string>() +
                                       R"(","uri":")" +
                                       totp_uri((*reply)["secret"].get<std::string>()) + R"("})");
    return (*reply)["secret"].get<std::string>();
  }
  std::string enable(std::string_view code) {
    return outcome(call(totp_enable(security(), secret(code))));
  }
};

TEST_F(AuthenticatorIntegration, BeginAnswersANewSecretAndItsUriAndStoresNothing) {
  const auto first = begin();
  ASSERT_TRUE(first.has_value()) << first.error();
  EXPECT_EQ(first->size(), 32u);
  EXPECT_EQ(first->find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ234567"), std::string::npos);
  EXPECT_EQ(totp_uri(*first), "otpauth://totp/Dovra:Dovra?secret=" + *first +
                                  "&issuer=Dovra&algorithm=SHA1&digits=6&period=30");
  EXPECT_EQ(credentials.get(totp_entry()), std::nullopt);
  EXPECT_EQ(raw(kTotpOnSetting), std::nullopt);

  // Only the latest setup can be finished.
  const auto second = begin();
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(*second, *first);
  EXPECT_EQ(enable(code_for(*first)), kTotpCodeMismatch);
  EXPECT_EQ(enable(code_for(*second)), "ok");
  EXPECT_EQ(credentials.get(totp_entry()), *second);
  EXPECT_EQ(raw(kTotpOnSetting), "true");
  EXPECT_EQ(audit_kinds(), std::vector<std::string>{"security.totp_on"});
  EXPECT_EQ(enable(code_for(*second)), kTotpNothingPending);

  remove_raw(kPasswordHashSetting);
  EXPECT_EQ(begin(), std::unexpected(std::string(kSetPasswordBeforeTotp)));
}

TEST_F(AuthenticatorIntegration, EnableTakesARightCodeWithinTenMinutesAndCountsNoMisses) {
  struct Case {
    const char* name;
    int steps;  // the code's period from now
    const char* before;
    std::size_t digits;  // of the code
    const char* after;
    std::string_view answer;
  };
  const Case cases[] = {
      {"the previous period", -1, "", 6, "", "ok"},
      {"the next period", 1, "", 6, "", "ok"},
      {"two periods back", -2, "", 6, "", kTotpCodeMismatch},
      {"two periods ahead", 2, "", 6, "", kTotpCodeMismatch},
      {"with spaces and a line break", 0, "  ", 6, "\n", "ok"},
      {"five digits", 0, "", 5, "", kTotpCodeMismatch},
      {"seven digits", 0, "", 6, "7", kTotpCodeMismatch},
  };
  for (const auto& c : cases) {
    put_raw(kTotpOnSetting, "false");
    const auto pending = begin();
    ASSERT_TRUE(pending.has_value()) << c.name;
    const auto typed = c.before + code_for(*pending, c.steps).substr(0, c.digits) + c.after;
    EXPECT_EQ(enable(typed), c.answer) << c.name;
    if (c.answer != "ok") {
      EXPECT_EQ(enable(code_for(*pending)), "ok") << c.name << ": the setup was kept";
    }
    runtime.clock().advance(30s);
  }
  EXPECT_EQ(raw(kUnlockMissesSetting), "0") << "only the begin's checks touched the counters";

  // Ten minutes exactly is in time; a moment more is not, and the setup is gone.
  for (const auto late : {Milliseconds(600s), Milliseconds(600s) + 1ms}) {
    put_raw(kTotpOnSetting, "false");
    const auto pending = begin();
    ASSERT_TRUE(pending.has_value());
    runtime.clock().advance(late);
    if (late == 600s) {
      EXPECT_EQ(enable(code_for(*pending)), "ok");
    } else {
      EXPECT_EQ(enable(code_for(*pending)), kTotpSetupTooOld);
      EXPECT_EQ(enable(code_for(*pending)), kTotpNothingPending);
    }
  }
}

TEST_F(AuthenticatorIntegration, ReplacingTheAuthenticatorNeedsItsCurrentCode) {
  const auto old = begin();
  ASSERT_TRUE(old.has_value());
  ASSERT_EQ(enable(code_for(*old)), "ok");
  runtime.clock().advance(30s);

  EXPECT_EQ(begin(), std::unexpected(std::string(kWrongPasswordOrCode)));
  const auto replacement = begin(code_for(*old));
  ASSERT_TRUE(replacement.has_value()) << replacement.error();
  EXPECT_EQ(credentials.get(totp_entry()), *old) << "the old one works until enable";
  EXPECT_EQ(enable(code_for(*replacement)), "ok");
  EXPECT_EQ(credentials.get(totp_entry()), *replacement);

  // A setup begun while the requirement was off cannot replace one that was turned on since.
  put_raw(kTotpOnSetting, "false");
  runtime.clock().advance(30s);
  const auto sneaky = begin();
  ASSERT_TRUE(sneaky.has_value());
  put_raw(kTotpOnSetting, "true");
  EXPECT_EQ(enable(code_for(*sneaky)), kTotpReplaceNeedsCode);
  EXPECT_EQ(enable(code_for(*sneaky)), kTotpNothingPending);
  EXPECT_EQ(credentials.get(totp_entry()), *replacement);
}

TEST_F(AuthenticatorIntegration, UnlockNeedsAFreshCodeOnceOnAndDisableTurnsItOff) {
  const auto totp_secret = begin();
  ASSERT_TRUE(totp_secret.has_value());
  const auto code = code_for(*totp_secret);
  ASSERT_EQ(enable(code), "ok");

  auto unlock = [&](std::optional<std::string> typed) {
    std::optional<Secret> typed_code;
    if (typed) typed_code = secret(*typed);
    return outcome(call(unlock_app(security(), secret(kPassword), std::move(typed_code))));
  };
  EXPECT_EQ(unlock(std::nullopt), kWrongPasswordOrCode);
  EXPECT_EQ(unlock(code), kWrongPasswordOrCode) << "the code that turned it on is used up";
  runtime.clock().advance(30s);
  EXPECT_EQ(unlock(code_for(*totp_secret)), "ok");

  runtime.clock().advance(30s);
  EXPECT_EQ(outcome(call(totp_disable(security(), secret(kPassword), secret("000000")))),
            kWrongPasswordOrCode);
  EXPECT_EQ(
      outcome(call(totp_disable(security(), secret(kPassword), secret(code_for(*totp_secret))))),
      "ok");
  EXPECT_EQ(raw(kTotpOnSetting), "false");
  EXPECT_EQ(credentials.get(totp_entry()), std::nullopt);
  // Already off: the password alone will do, and it is still recorded.
  EXPECT_EQ(outcome(call(totp_disable(security(), secret(kPassword), secret("")))), "ok");
  EXPECT_EQ(audit_kinds(), (std::vector<std::string>{"security.totp_on", "security.unlocked",
                                                     "security.totp_off", "security.totp_off"}));
}

}  // namespace
}  // namespace zolt::store
