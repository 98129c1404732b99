#pragma once
// Removes secrets from every text that leaves the process for a place someone may read it (log
// lines, audit details, stored errors, alert payloads, crash reports). Two stages: the values that
// some part registered, then fixed patterns for whatever follows an authorization header or a
// key-like field name. Safe from any thread.
#include <cstddef>
#include <string>
#include <string_view>

namespace zolt::log {

inline constexpr std::string_view kRedacted = "[REDACTED]";
inline constexpr std::size_t kMinSecretBytes = 8;

// Adds a secret to the process-wide list, unless it is shorter than kMinSecretBytes or already
// listed. Entries are never removed.
void redact_register_secret(std::string_view secret);

// Every registered secret and every pattern match replaced by "[REDACTED]". When nothing matches,
// the argument itself is returned (moved, not copied).
std::string redact_text(std::string text);

// The first stage alone, for callers that apply patterns of their own afterwards.
std::string redact_registered_secrets(std::string text);

}  // namespace zolt::log
