#pragma once
// Authenticator codes: HMAC-SHA1, six digits, a 30-second period, the secret in upper-case base 32
// (trailing "=" allowed). Times are whole seconds since the Unix epoch.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zolt::vault {

inline constexpr std::uint64_t kTotpPeriodSeconds = 30;

// The six-digit code for that moment; nothing when the secret is not valid base 32.
std::optional<std::string> totp_code_at(std::string_view secret, std::uint64_t unix_seconds);

// Whether the typed code, trimmed of white space, is the code of the moment 30 s before, at, or
// 30 s after `unix_seconds`.
bool totp_verify_code(std::string_view secret, std::string_view typed_code,
                      std::uint64_t unix_seconds);

}  // namespace zolt::vault
