#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <zolt/platform/instance_guard.hpp>

#include "local_socket.hpp"

namespace zolt::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A later launch sends the message; the instance answers once its handler has run.
constexpr std::string_view kHandoverMessage = "second-instance\n";
constexpr std::string_view kHandoverReply = "ok\n";
constexpr auto kHandoverTimeout = 5000ms;
// How long a later launch keeps trying while the instance holding the lock is not listening yet
// (it is starting) or has stopped listening (it is ending and about to release the lock).
constexpr auto kClaimDeadline = 5000ms;
constexpr auto kClaimRetryPause = 20ms;

std::unexpected<std::string> system_failure(std::string_view what, const fs::path& path) {
  return std::unexpected(
      fmt::format("cannot {} {}: {}", what, path.string(), std::strerror(errno)));
}

class UnixInstanceGuard final : public InstanceGuard {
 public:
  UnixInstanceGuard(UniqueFd lock, fs::path socket_path, UniqueFd listener, UniqueFd stop,
                    SecondInstanceHandler handler)
      : lock_(std::move(lock)),
        socket_path_(std::move(socket_path)),
        listener_(std::move(listener)),
        stop_(std::move(stop)),
        handler_(std::move(handler)),
        thread_([this] { listen(); }) {}

  ~UnixInstanceGuard() override {
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(stop_.get(), &one, sizeof(one));
    thread_.join();
    listener_.reset();
    ::unlink(socket_path_.c_str());  // while the lock is still held; it goes with lock_
  }

 private:
  void listen() {
    pollfd watched[2] = {{listener_.get(), POLLIN, 0}, {stop_.get(), POLLIN, 0}};
    for (;;) {
      if (::poll(watched, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      if (watched[1].revents != 0) return;
      if (watched[0].revents != 0) serve(accept_from(listener_.get()));
    }
  }

  void serve(UniqueFd connection) {
    if (!connection || !peer_is_this_user(connection.get())) return;
    set_io_timeout(connection.get(), kHandoverTimeout);
    if (read_line(connection.get(), kHandoverMessage.size()) != kHandoverMessage) return;
    handler_();
    write_all(connection.get(), kHandoverReply);
  }

  UniqueFd lock_;
  fs::path socket_path_;
  UniqueFd listener_;
  UniqueFd stop_;
  SecondInstanceHandler handler_;
  std::thread thread_;
};

std::expected<InstanceClaim, std::string> become_instance(UniqueFd lock,
                                                          const fs::path& socket_path,
                                                          SecondInstanceHandler handler) {
  // A socket left by a crashed instance; the lock we now hold says nobody listens on it.
  if (::unlink(socket_path.c_str()) != 0 && errno != ENOENT) {
    return system_failure("remove the old socket", socket_path);
  }
  auto listener = listen_at(socket_path);
  if (!listener) return std::unexpected(listener.error());
  UniqueFd stop(::eventfd(0, EFD_CLOEXEC));
  if (!stop) return system_failure("create a wake-up handle for", socket_path);
  return InstanceClaim{std::make_unique<UnixInstanceGuard>(
      std::move(lock), socket_path, std::move(*listener), std::move(stop), std::move(handler))};
}

// True once the running instance has taken the launch; false when nobody answered yet.
std::expected<bool, std::string> tell_running_instance(const fs::path& socket_path) {
  auto connection = connect_to(socket_path);
  if (!connection) {
    const int error = connection.error();
    if (error == ENOENT || error == ECONNREFUSED) return false;
    return std::unexpected(fmt::format("cannot reach the running instance at {}: {}",
                                       socket_path.string(), std::strerror(error)));
  }
  if (!peer_is_this_user(connection->get())) {
    return std::unexpected(
        fmt::format("the socket {} belongs to another user", socket_path.string()));
  }
  set_io_timeout(connection->get(), kHandoverTimeout);
  return write_all(connection->get(), kHandoverMessage) &&
         read_line(connection->get(), kHandoverReply.size()) == kHandoverReply;
}

}  // namespace

std::expected<InstanceClaim, std::string> claim_single_instance(
    const fs::path& runtime_folder, SecondInstanceHandler on_second_instance) {
  const fs::path lock_path = runtime_folder / fmt::format("{}.lock", kAppIdentifier);
  const fs::path socket_path = runtime_folder / fmt::format("{}.sock", kAppIdentifier);
  UniqueFd lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!lock) return system_failure("open the instance lock", lock_path);

  const auto deadline = std::chrono::steady_clock::now() + kClaimDeadline;
  for (;;) {
    if (::flock(lock.get(), LOCK_EX | LOCK_NB) == 0) {
      return become_instance(std::move(lock), socket_path, std::move(on_second_instance));
    }
    if (errno != EWOULDBLOCK && errno != EINTR) return system_failure("lock", lock_path);
    auto told = tell_running_instance(socket_path);
    if (!told) return std::unexpected(told.error());
    if (*told) return InstanceClaim{};
    if (std::chrono::steady_clock::now() >= deadline) {
      return std::unexpected(fmt::format("another instance holds {} but does not answer at {}",
                                         lock_path.string(), socket_path.string()));
    }
    std::this_thread::sleep_for(kClaimRetryPause);
  }
}

}  // namespace zolt::platform
