#include <algorithm>
#include <array>
#include <mutex>
#include <shared_mutex>
#include <vector>
#include <zolt/log/redact.hpp>

#include "pattern.hpp"

namespace zolt::log {
namespace {

// Longest first, so a secret that contains a shorter one is removed whole; equal lengths keep
// their registration order.
struct SecretList {
  std::shared_mutex mutex;
  std::vector<std::string> secrets;
};

SecretList& secret_list() {
  static SecretList list;
  return list;
}

// 1: the value after an authorization header and its optional scheme word (Basic too: its
//    value is the password itself).
// 2: the value after a key-like name. The name may also be the last word of a longer name joined
//    by "_" or by camelCase ("client_secret", "my_api_key", "clientSecret"), but not merely end
//    in one ("pinned", "monkey"). The leading look-ahead on the names' first letters lets the
//    matcher skip ahead quickly instead of trying the join rules at every position.
constexpr std::string_view kAuthorizationPattern =
    R"re((?i)(authorization\s*[:=]\s*(?:token|bearer|basic)?\s*)[^\s,;]+)re";
constexpr std::string_view kKeyNamePattern =
    R"re((?i)(?=[acprstk])((?:\b|(?<=_)|(?-i:(?<=[\p{Ll}\p{Nd}])(?=\p{Lu}))))re"
    R"re((?:api_?secret|api_?key|access_?token|refresh_?token|request_?token|auth_?token|)re"
    R"re(authtoken|tunnel_?token|password|passwd|secret|totp|pin|key|token|checksum))re"
    R"re("?\s*[:=]\s*"?)([^"\s&,}]+))re";

const std::array<Pattern, 2>& patterns() {
  static const std::array<Pattern, 2> compiled{Pattern(kAuthorizationPattern),
                                               Pattern(kKeyNamePattern)};
  return compiled;
}

// Replaces every occurrence of `needle`; copies only when there is one.
void replace_occurrences(std::string& text, std::string_view needle) {
  std::size_t found = text.find(needle);
  if (found == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  while (found != std::string::npos) {
    out.append(text, copied, found - copied);
    out.append(kRedacted);
    copied = found + needle.size();
    found = text.find(needle, copied);
  }
  out.append(text, copied, std::string::npos);
  text = std::move(out);
}

}  // namespace

void redact_register_secret(std::string_view secret) {
  if (secret.size() < kMinSecretBytes) return;
  SecretList& list = secret_list();
  std::unique_lock lock(list.mutex);
  if (std::find(list.secrets.begin(), list.secrets.end(), secret) != list.secrets.end()) return;
  // After the last entry that is at least as long: keeps the order stable without sorting.
  const auto place =
      std::find_if(list.secrets.begin(), list.secrets.end(),
                   [&](const std::string& listed) { return listed.size() < secret.size(); });
  list.secrets.emplace(place, secret);
}

std::string redact_registered_secrets(std::string text) {
  SecretList& list = secret_list();
  std::shared_lock lock(list.mutex);
  for (const std::string& secret : list.secrets) replace_occurrences(text, secret);
  return text;
}

std::string redact_text(std::string text) {
  text = redact_registered_secrets(std::move(text));
  for (const Pattern& pattern : patterns()) pattern.replace_all(text, kRedacted);
  return text;
}

}  // namespace zolt::log
