#pragma once
#include <string>

namespace zolt::app {

// The linked SQLCipher and SQLite versions, e.g. "SQLCipher 4.5.5 community (SQLite 3.42.0)".
std::string sqlcipher_version();

}  // namespace zolt::app
