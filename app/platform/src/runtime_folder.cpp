#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <zolt/platform/instance_guard.hpp>

#include "xdg_env.hpp"

namespace zolt::platform {

std::expected<std::filesystem::path, std::string> resolve_runtime_folder(
    const EnvLookup& env, const std::filesystem::path& fallback_base) {
  if (auto runtime = absolute_variable(env, "XDG_RUNTIME_DIR")) return *runtime;

  // A shared temp folder: anyone could have made the folder first, so it is checked, not trusted.
  const uid_t uid = ::getuid();
  const std::filesystem::path folder = fallback_base / fmt::format("{}-{}", kAppIdentifier, uid);
  if (::mkdir(folder.c_str(), 0700) == 0) {
    ::chmod(folder.c_str(), 0700);  // whatever the umask took away
  } else if (errno != EEXIST) {
    return std::unexpected(
        fmt::format("cannot create {}: {}", folder.string(), std::strerror(errno)));
  }
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) {
    return std::unexpected(
        fmt::format("cannot read {}: {}", folder.string(), std::strerror(errno)));
  }
  if (!S_ISDIR(info.st_mode))
    return std::unexpected(fmt::format("{} is not a folder", folder.string()));
  if (info.st_uid != uid) {
    return std::unexpected(fmt::format("{} belongs to another user", folder.string()));
  }
  if ((info.st_mode & 077) != 0) {
    return std::unexpected(fmt::format("{} is open to other users", folder.string()));
  }
  return folder;
}

}  // namespace zolt::platform
