#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <zolt/log/redact.hpp>

namespace zolt::log {
namespace {

// A run of characters that both patterns' value parts accept.
constexpr const char* kValue = "aB3.x-Y_9/z+w";

std::string with_value(std::string text) {
  for (auto at = text.find("VALUE"); at != std::string::npos; at = text.find("VALUE", at)) {
    text.replace(at, 5, kValue);
  }
  return text;
}

TEST(RedactPatterns, SampleTexts) {
  struct Case {
    const char* input;
    const char* want;
  };
  for (auto [input, want] : std::initializer_list<Case>{
           {"Authorization: Bearer VALUE", "Authorization: Bearer [REDACTED]"},
           {"authorization=VALUE", "authorization=[REDACTED]"},
           {R"({"api_key": "VALUE"})", R"({"api_key": "[REDACTED]"})"},
           {"?apikey=VALUE&x=1", "?apikey=[REDACTED]&x=1"},
           {"X-Api-Key: VALUE", "X-Api-Key: [REDACTED]"},
           {"pinned=1", "pinned=1"},
           {"key=[REDACTED]", "key=[REDACTED]"},
           // Names joined to a secret word by "_" or camelCase are secrets too.
           {"my_api_key=VALUE", "my_api_key=[REDACTED]"},
           {"client_secret=VALUE", "client_secret=[REDACTED]"},
           {"secret_key=VALUE", "secret_key=[REDACTED]"},
           {"clientSecret: VALUE", "clientSecret: [REDACTED]"},
           {"oauth2Token=VALUE", "oauth2Token=[REDACTED]"},
           // ...but a word that merely ends in one is not.
           {"monkey=1 spin=2", "monkey=1 spin=2"},
           {"tokenCount=5", "tokenCount=5"},
           {"PASSWORD=VALUE, totp = VALUE}", "PASSWORD=[REDACTED], totp = [REDACTED]}"},
           {"authorization: token VALUE;rest", "authorization: token [REDACTED];rest"},
           {"Authorization: Basic dXNlcjpwYXNz", "Authorization: Basic [REDACTED]"},
           // Unicode white space and word boundaries.
           {"token:\u2003VALUE", "token:\u2003[REDACTED]"},
           {"\u00efpin=1234", "\u00efpin=1234"},
           {"\xff password=VALUE", "\xff password=[REDACTED]"},
       }) {
    EXPECT_EQ(redact_text(with_value(input)), want) << input;
  }
}

TEST(RedactSecrets, ReplacedWhereverTheyOccur) {
  redact_register_secret("Sx7qPz0Lk2");
  EXPECT_EQ(redact_text("a Sx7qPz0Lk2 bSx7qPz0Lk2c"), "a [REDACTED] b[REDACTED]c");
  EXPECT_EQ(redact_registered_secrets("id=Sx7qPz0Lk2 pin=1234"), "id=[REDACTED] pin=1234");
}

TEST(RedactSecrets, EightBytesAtLeast) {
  redact_register_secret("Qw7Er9T");
  redact_register_secret("Qw7Er9TY");
  EXPECT_EQ(redact_text("Qw7Er9T! Qw7Er9TY"), "Qw7Er9T! [REDACTED]");
}

TEST(RedactSecrets, LongerSecretGoesFirst) {
  redact_register_secret("Hn4Kd8Wm");
  redact_register_secret("Hn4Kd8WmZx");
  EXPECT_EQ(redact_text("<Hn4Kd8WmZx>"), "<[REDACTED]>");
  EXPECT_EQ(redact_text("<Hn4Kd8Wm>"), "<[REDACTED]>");
}

TEST(RedactText, ReturnsTheSameTextWhenNothingMatches) {
  std::string text(200, 'x');
  const char* storage = text.data();
  const std::string redacted = redact_text(std::move(text));
  EXPECT_EQ(redacted.data(), storage);
  EXPECT_EQ(redacted, std::string(200, 'x'));
}

}  // namespace
}  // namespace zolt::log
