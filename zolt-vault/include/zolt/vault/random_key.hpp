#pragma once
#include <cstddef>
#include <string>
#include <zolt/core/secret.hpp>

namespace zolt::vault {

// `bytes` random bytes from the system's generator as 2 * bytes lower-case hex digits, first
// byte first.
std::string random_hex(std::size_t bytes);

// 256 random bits as 64 hex digits: webhook keys, Chartink keys, the database key.
Secret new_random_key();

}  // namespace zolt::vault
