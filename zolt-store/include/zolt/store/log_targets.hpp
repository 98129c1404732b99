#pragma once
#include <string_view>

namespace zolt::store {

// The store's own log events.
inline constexpr std::string_view kStoreTarget = "zolt_store";

}  // namespace zolt::store
