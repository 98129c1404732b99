#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <zolt/core/json_writer.hpp>
#include <zolt/store/app_password.hpp>
#include <zolt/vault/app_password.hpp>

#include "app_lock_test_support.hpp"
#include <zolt/testkit/log_capture.hpp>

namespace zolt::store {
namespace {

using namespace std::chrono_literals;
using testing::secret;

constexpr std::string_view kPassword = "right horse battery";

TEST(Lockout, TheWaitDoublesFromTheThirdMissAndStopsAt900Seconds) {
  const std::pair<std::uint32_t, std::uint64_t> cases[] = {
      {0, 0},    {1, 0},
      {2, 0},    {3, 5},
      {4, 10},   {5, 20},
      {6, 40},   {7, 80},
      {8, 160},  {9, 320},
      {10, 640}, {11, 900},
      {12, 900}, {std::numeric_limits<std::uint32_t>::max(), 900}};
  for (const auto& [misses, wait] : cases) EXPECT_EQ(lockout_wait_seconds(misses), wait) << misses;
}

TEST(AppPassword, LengthCountsCharactersAndTheHashIsArgon2idWithItsParameters) {
  EXPECT_EQ(password_length("éééééééé"), 8u);
  EXPECT_EQ(password_length("seven77"), 7u);
  const auto hash = hash_app_password("éééééééé");
  ASSERT_TRUE(hash.has_value()) << hash.error();
  EXPECT_TRUE(hash->starts_with("$argon2id$v=19$m=19456,t=2,p=1$")) << *hash;
  EXPECT_EQ(hash->size(), std::string_view("$argon2id$v=19$m=19456,t=2,p=1$").size() + 22 + 1 + 43);
  EXPECT_TRUE(vault::verify_app_password("éééééééé", *hash));
  EXPECT_NE(hash_app_password("éééééééé"), hash) << "a fresh salt each time";
}

class AppLockIntegration : public testing::SecurityIntegrationBase {
 protected:
  std::string unlock(std::string_view password, std::optional<std::string> code = std::nullopt) {
    std::optional<Secret> typed_code;
    if (code) typed_code = secret(*code);
    return outcome(call(unlock_app(security(), secret(password), std::move(typed_code))));
  }
  std::string wrong(std::uint64_t wait) {
    return "That password or code is not right. Try again in " + std::to_string(wait) + " s.";
  }
  void clear_counters() {
    put_raw(kUnlockMissesSetting, "0");
    put_raw(kUnlockRetryAtSetting, "0");
  }
};

TEST_F(AppLockIntegration, WrongAttemptsWaitLongerAndRefusalsDuringAWaitChangeNothing) {
  store_password(kPassword);
  lock.set_locked(true);
  testkit::LogCapture capture;
  const std::vector<std::string> answers = {std::string(kWrongPasswordOrCode),
                                            std::string(kWrongPasswordOrCode), wrong(5), wrong(10),
                                            wrong(20)};
  for (std::size_t miss = 0; miss < answers.size(); ++miss) {
    EXPECT_EQ(unlock("wrong horse"), answers[miss]) << miss;
    runtime.clock().advance(Milliseconds(1000 * lockout_wait_seconds(miss + 1)));
  }
  EXPECT_EQ(capture.lines_with(" WARN zolt_app_lib::security: wrong app password or code").size(),
            5u);
  EXPECT_EQ(unlock("wrong horse"), wrong(40));

  runtime.clock().advance(27s);
  EXPECT_EQ(unlock(kPassword), "Too many wrong attempts. Try again in 13 s.");
  EXPECT_EQ(raw(kUnlockMissesSetting), "6");
  // A restart keeps the wait: it lives in the settings, not in the process.
  AppLock restarted;
  EXPECT_EQ(
      outcome(call(unlock_app(SecurityContext(*store, restarted, credentials, runtime.clock()),
                              secret(kPassword), std::nullopt))),
      "Too many wrong attempts. Try again in 13 s.");
  EXPECT_TRUE(lock.locked());

  runtime.clock().advance(13s);
  EXPECT_EQ(unlock(kPassword), "ok");
  EXPECT_FALSE(lock.locked());
  EXPECT_EQ(raw(kUnlockMissesSetting), "0");
  EXPECT_EQ(raw(kUnlockRetryAtSetting), "0");
  EXPECT_EQ(audit_kinds(), std::vector<std::string>{"security.unlocked"});
  EXPECT_EQ(unlock("wrong horse"), kWrongPasswordOrCode) << "a first miss again";
}

TEST_F(AppLockIntegration, MissCountsThatCannotBeReadStartAgainAndLongRunsWait900Seconds) {
  store_password(kPassword);
  struct Case {
    const char* misses;
    const char* retry_at;
    std::string answer;
    const char* misses_after;
  };
  const Case cases[] = {
      {"10", "0", wrong(900), "11"},
      {"4294967295", "0", wrong(900), "4294967295"},
      {"\"many\"", "\"soon\"", std::string(kWrongPasswordOrCode), "1"},
      {"-1", "1.5", std::string(kWrongPasswordOrCode), "1"},
  };
  for (const auto& c : cases) {
    put_raw(kUnlockMissesSetting, c.misses);
    put_raw(kUnlockRetryAtSetting, c.retry_at);
    EXPECT_EQ(unlock("wrong horse"), c.answer) << c.misses;
    EXPECT_EQ(raw(kUnlockMissesSetting), c.misses_after) << c.misses;
  }
}

TEST_F(AppLockIntegration, TheAuthenticatorCodeIsCheckedOnlyWhileItIsOnAndOnlyOnce) {
  store_password(kPassword);
  const std::string totp_secret = "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP";
  struct Case {
    const char* name;
    const char* totp_on;  // the stored setting; none: absent
    bool entry;
    std::optional<std::string> code;  // "now": the current code
    bool unlocks;
  };
  const Case cases[] = {
      {"off, any code", "false", true, "garbage", true},
      {"absent, no code", nullptr, true, std::nullopt, true},
      {"on, no code", "true", true, std::nullopt, false},
      {"on, wrong code", "true", true, "000000", false},
      {"on, right code", "true", true, "now", true},
      {"on, the same code again", "true", true, "now", false},
      {"on, no secret", "true", false, "now", false},
      {"unreadable, no code", "\"yes\"", true, std::nullopt, false},
      {"unreadable, right code", "\"yes\"", true, "next", true},
  };
  for (const auto& c : cases) {
    clear_counters();
    if (c.totp_on) {
      put_raw(kTotpOnSetting, c.totp_on);
    } else {
      remove_raw(kTotpOnSetting);
    }
    (void)credentials.remove(totp_entry());
    if (c.entry) credentials.put(totp_entry(), totp_secret);
    std::optional<std::string> code = c.code;
    if (code == "now") code = code_for(totp_secret);
    if (code == "next") code = code_for(totp_secret, 1);
    EXPECT_EQ(unlock(kPassword, code), c.unlocks ? "ok" : kWrongPasswordOrCode) << c.name;
  }
  clear_counters();
  put_raw(kTotpOnSetting, "true");
  EXPECT_EQ(unlock("wrong horse", code_for(totp_secret, -1)), kWrongPasswordOrCode)
      << "a right code with a wrong password";
}

TEST_F(AppLockIntegration, SettingAPasswordChecksTheCurrentOneAndTheLength) {
  EXPECT_EQ(unlock(kPassword), kWrongPasswordOrCode) << "no password: every attempt is wrong";
  EXPECT_EQ(raw(kUnlockMissesSetting), "1");
  clear_counters();

  auto set = [&](std::optional<std::string_view> current, std::string_view new_password) {
    std::optional<Secret> typed;
    if (current) typed = secret(*current);
    return outcome(call(set_app_password(security(), std::move(typed), secret(new_password))));
  };
  EXPECT_EQ(set(std::nullopt, "seven77"), "Use at least 8 characters.");
  EXPECT_EQ(raw(kPasswordHashSetting), std::nullopt);
  EXPECT_EQ(set("ignored", "éééééééé"), "ok");
  EXPECT_FALSE(lock.locked()) << "setting a password does not lock";
  const auto first_hash = raw(kPasswordHashSetting);
  ASSERT_TRUE(first_hash.has_value());
  EXPECT_TRUE(first_hash->starts_with("\"$argon2id$v=19$m=19456,t=2,p=1$"));

  EXPECT_EQ(set("wrong horse", kPassword), kCurrentPasswordWrong);
  EXPECT_EQ(set("wrong horse", kPassword), kCurrentPasswordWrong);
  EXPECT_EQ(set("wrong horse", kPassword), kCurrentPasswordWrong);
  EXPECT_EQ(raw(kUnlockMissesSetting), "3") << "each counts as a miss";
  EXPECT_EQ(set("éééééééé", kPassword), kCurrentPasswordWrong) << "right, but during the wait";
  runtime.clock().advance(5s);
  EXPECT_EQ(set("éééééééé", kPassword), "ok");
  EXPECT_NE(raw(kPasswordHashSetting), first_hash);
  EXPECT_EQ(audit_kinds(),
            (std::vector<std::string>{"security.password_set", "security.password_set"}));

  call(apply_reset_password_file(security(), folder.path()));
  EXPECT_TRUE(lock.locked()) << "the next start is locked";
  EXPECT_EQ(unlock(kPassword), "ok");
}

TEST_F(AppLockIntegration, LockingNeedsAPasswordAndClearingTurnsTheAuthenticatorOff) {
  EXPECT_EQ(outcome(call(lock_app(security()))), kSetPasswordFirst);
  EXPECT_FALSE(lock.locked());

  store_password(kPassword);
  put_raw(kTotpOnSetting, "true");
  credentials.put(totp_entry(), "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP");
  EXPECT_EQ(outcome(call(lock_app(security()))), "ok");
  EXPECT_EQ(json::write(*call(security_status(security()))),
            R"({"passwordSet":true,"totpOn":true,"locked":true})");

  EXPECT_EQ(outcome(call(clear_app_password(security(), secret(kPassword), std::nullopt))),
            kWrongPasswordOrCode);
  const auto code = code_for("JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP");
  EXPECT_EQ(outcome(call(clear_app_password(security(), secret(kPassword), secret(code)))), "ok");
  EXPECT_EQ(raw(kPasswordHashSetting), std::nullopt);
  EXPECT_EQ(raw(kTotpOnSetting), "false");
  EXPECT_EQ(credentials.get(totp_entry()), std::nullopt);
  EXPECT_EQ(audit_kinds(), std::vector<std::string>{"security.password_removed"});
  EXPECT_TRUE(lock.locked()) << "clearing leaves the lock as it is";
}

TEST_F(AppLockIntegration, TheResetFileClearsThePasswordAndTheAuthenticatorAtStart) {
  store_password(kPassword);
  put_raw(kTotpOnSetting, "true");
  put_raw(kUnlockMissesSetting, "4");
  credentials.put(totp_entry(), "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP");
  const auto marker = folder / "reset-password";
  std::ofstream(marker).close();
  testkit::LogCapture capture;

  call(apply_reset_password_file(security(), folder.path()));

  EXPECT_FALSE(lock.locked());
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_EQ(raw(kPasswordHashSetting), std::nullopt);
  EXPECT_EQ(credentials.get(totp_entry()), std::nullopt);
  EXPECT_EQ(raw(kUnlockMissesSetting), "4") << "the counters are left alone";
  EXPECT_EQ(audit_kinds(), std::vector<std::string>{"security.password_reset_by_file"});
  EXPECT_EQ(capture
                .lines_with(" WARN zolt_app_lib::security: app password cleared by the "
                            "reset-password file")
                .size(),
            1u);
  EXPECT_EQ(json::write(*call(security_status(security()))),
            R"({"passwordSet":false,"totpOn":false,"locked":false})");
}

TEST_F(AppLockIntegration, AStartThatCannotReadThePasswordSettingStaysLocked) {
  put_raw(kPasswordHashSetting, "123");
  call(apply_reset_password_file(security(), folder.path()));
  EXPECT_TRUE(lock.locked());
  EXPECT_EQ(unlock("123"), kWrongPasswordOrCode);
  EXPECT_TRUE(lock.locked());
}

}  // namespace
}  // namespace zolt::store
