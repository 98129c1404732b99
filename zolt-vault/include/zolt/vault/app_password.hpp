#pragma once
#include <string_view>

namespace zolt::vault {

// Whether `password` hashes, with Argon2 (argon2d, argon2i or argon2id, version 16 or 19) under
// the parameters, salt and associated data of the stored PHC string, to that string's hash.
// Anything malformed is simply false. Costs one full Argon2 computation.
bool verify_app_password(std::string_view password, std::string_view stored_phc);

}  // namespace zolt::vault
