#include "xdg_env.hpp"

namespace zolt::platform {

std::optional<std::filesystem::path> absolute_variable(const EnvLookup& env, const char* name) {
  const char* value = env(name);
  if (value == nullptr || !std::filesystem::path(value).is_absolute()) return std::nullopt;
  return std::filesystem::path(value);
}

}  // namespace zolt::platform
