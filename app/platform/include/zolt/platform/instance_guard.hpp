#pragma once
// One running instance per user. The first process holds a lock file in the runtime folder and
// listens on a Unix socket beside it; a later launch finds the lock taken, tells the running
// instance over the socket (its own arguments are not passed on) and learns that it must end with
// status 0. A crashed instance leaves its socket file behind but not its lock, so the next launch
// takes the lock and replaces the socket.
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <zolt/platform/paths.hpp>

namespace zolt::platform {

// The per-user folder for the lock and the socket: XDG_RUNTIME_DIR when it is absolute, otherwise
// `<fallback_base>/com.velmora.zolt-<uid>`, created with mode 0700. An existing fallback folder
// must be a real folder (not a link), owned by this user and closed to everyone else.
std::expected<std::filesystem::path, std::string> resolve_runtime_folder(
    const EnvLookup& env, const std::filesystem::path& fallback_base = "/tmp");

// Held by the running instance for as long as it runs; destroying it stops listening, removes
// the socket and releases the lock.
class InstanceGuard {
 public:
  virtual ~InstanceGuard() = default;
};

// Called once for each later launch, on the guard's own listener thread (not the GUI thread:
// post the work to the event loop). The later launch waits for it to return.
using SecondInstanceHandler = std::function<void()>;

struct InstanceClaim {
  // Set when this process is the running instance; null when another instance runs and has
  // been told of this launch, and this process should end with status 0.
  std::unique_ptr<InstanceGuard> guard;

  bool handed_over() const { return guard == nullptr; }
};

// Claims the single instance in `runtime_folder`. Fails with a sentence when the folder, the
// lock or the socket cannot be used, or when the instance holding the lock does not answer.
std::expected<InstanceClaim, std::string> claim_single_instance(
    const std::filesystem::path& runtime_folder, SecondInstanceHandler on_second_instance);

}  // namespace zolt::platform
