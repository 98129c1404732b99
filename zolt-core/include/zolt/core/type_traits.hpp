#pragma once
// Small type tests shared by the generic readers of several components.
#include <optional>

namespace zolt {

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

}  // namespace zolt
