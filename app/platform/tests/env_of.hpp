#pragma once
#include <map>
#include <string>
#include <zolt/platform/paths.hpp>

namespace zolt::platform {

// An environment holding exactly `vars`.
inline EnvLookup env_of(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

}  // namespace zolt::platform
