#pragma once
#include <filesystem>
#include <optional>
#include <zolt/platform/paths.hpp>

namespace zolt::platform {

// The value of an XDG base-folder variable, or nullopt when it is unset, empty or relative: the
// XDG rules ignore such values in favour of the default.
std::optional<std::filesystem::path> absolute_variable(const EnvLookup& env, const char* name);

}  // namespace zolt::platform
