#pragma once
// The crash report of a fatal signal, written with async-signal-safe calls only: everything that
// needs memory is prepared when the hook is installed, and the handler fills fixed buffers.
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace zolt::app {

class SignalSafeReport {
 public:
  SignalSafeReport(const std::filesystem::path& folder, std::string_view version,
                   std::string process_name);

  // In the handler: creates the folder's last level, writes the report. Nothing is redacted
  // (the text holds no user data) and nothing is pruned; the next report prunes.
  void write(int signal) const;

 private:
  std::string folder_;
  std::string head_;  // title, version and os lines
  std::string process_name_;
};

}  // namespace zolt::app
