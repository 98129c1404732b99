#pragma once
// Unix stream sockets at a path, for talking to another process of the same user.
#include <chrono>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "unique_fd.hpp"

namespace zolt::platform {

// Binds and listens at `path` (which must not exist).
std::expected<UniqueFd, std::string> listen_at(const std::filesystem::path& path);
// Connects to `path`; on failure the errno value.
std::expected<UniqueFd, int> connect_to(const std::filesystem::path& path);
UniqueFd accept_from(int listener);

// True when the process at the other end runs as this user.
bool peer_is_this_user(int socket);
// Reads and writes give up after `timeout`.
void set_io_timeout(int socket, std::chrono::milliseconds timeout);

// Reads up to and including the first line feed, at most `limit` bytes; what arrived before an
// end, a time-out or an error.
std::string read_line(int socket, std::size_t limit);
bool write_all(int socket, std::string_view data);

}  // namespace zolt::platform
