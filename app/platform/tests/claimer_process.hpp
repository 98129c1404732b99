#pragma once
// The instance-claimer helper running as a child process, with its standard input and output
// on pipes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>

extern char** environ;

namespace zolt::platform {

class ClaimerProcess {
 public:
  explicit ClaimerProcess(const std::filesystem::path& runtime_folder) {
    int input[2];
    int output[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
      throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    std::string program = ZOLT_INSTANCE_CLAIMER;
    std::string folder = runtime_folder.string();
    char* argv[] = {program.data(), folder.data(), nullptr};
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    input_ = input[1];
    output_ = output[0];
    if (spawned != 0) throw std::runtime_error("posix_spawn");
  }

  ~ClaimerProcess() {
    close_input();
    if (output_ >= 0) ::close(output_);
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  ClaimerProcess(const ClaimerProcess&) = delete;
  ClaimerProcess& operator=(const ClaimerProcess&) = delete;

  // The next line the helper printed, without its line feed; empty at its end or after the
  // time-out.
  std::string next_line(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd readable{output_, POLLIN, 0};
      char c;
      if (left.count() <= 0 || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0 ||
          ::read(output_, &c, 1) != 1) {
        return {};
      }
      if (c == '\n') return line;
      line.push_back(c);
    }
  }

  // An instance helper ends when its input closes.
  void close_input() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
  }

  void kill() { ::kill(pid_, SIGKILL); }

  // The exit status, or -1 when it did not exit normally.
  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
};

}  // namespace zolt::platform
