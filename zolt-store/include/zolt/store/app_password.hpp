#pragma once
// Making the app password's stored form: an Argon2id hash in the PHC string format.
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

namespace zolt::store {

// Counted in Unicode characters, not bytes.
inline constexpr std::size_t kMinPasswordLen = 8;

// The Unicode characters of a UTF-8 text.
std::size_t password_length(std::string_view password);

// Argon2id version 19, 19456 KiB, 2 passes, 1 lane, a 32-byte hash over a fresh 16-byte salt:
// "$argon2id$v=19$m=19456,t=2,p=1$<salt>$<hash>", or the hash library's error text. Costs one
// full Argon2 computation: coroutines run it through blocking().
std::expected<std::string, std::string> hash_app_password(std::string_view password);

}  // namespace zolt::store
