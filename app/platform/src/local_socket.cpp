#include "local_socket.hpp"

#include <fmt/format.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace zolt::platform {
namespace {

// Empty when the path does not fit.
std::optional<sockaddr_un> address_of(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& text = path.native();
  if (text.size() >= sizeof(address.sun_path)) return std::nullopt;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

UniqueFd new_socket() { return UniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)); }

}  // namespace

std::expected<UniqueFd, std::string> listen_at(const std::filesystem::path& path) {
  auto address = address_of(path);
  if (!address)
    return std::unexpected(fmt::format("the socket path {} is too long", path.string()));
  UniqueFd socket = new_socket();
  if (!socket ||
      ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0 ||
      ::listen(socket.get(), 8) != 0) {
    return std::unexpected(
        fmt::format("cannot listen at {}: {}", path.string(), std::strerror(errno)));
  }
  return socket;
}

std::expected<UniqueFd, int> connect_to(const std::filesystem::path& path) {
  auto address = address_of(path);
  if (!address) return std::unexpected(ENAMETOOLONG);
  UniqueFd socket = new_socket();
  if (!socket) return std::unexpected(errno);
  int result;
  do {
    result =
        ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address));
  } while (result != 0 && errno == EINTR);
  if (result != 0) return std::unexpected(errno);
  return socket;
}

UniqueFd accept_from(int listener) {
  return UniqueFd(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
}

bool peer_is_this_user(int socket) {
  ucred peer{};
  socklen_t size = sizeof(peer);
  return ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

void set_io_timeout(int socket, std::chrono::milliseconds timeout) {
  timeval value{};
  value.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  value.tv_usec = static_cast<suseconds_t>(timeout.count() % 1000 * 1000);
  ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof(value));
  ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &value, sizeof(value));
}

std::string read_line(int socket, std::size_t limit) {
  std::string line;
  while (line.size() < limit && (line.empty() || line.back() != '\n')) {
    char c;
    const ssize_t got = ::recv(socket, &c, 1, 0);
    if (got == 1) {
      line.push_back(c);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  return line;
}

bool write_all(int socket, std::string_view data) {
  while (!data.empty()) {
    const ssize_t sent = ::send(socket, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

}  // namespace zolt::platform
