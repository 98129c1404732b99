#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <zolt/log/log.hpp>
#include <zolt/log/pipeline.hpp>
#include <zolt/testkit/log_capture.hpp>
#include <zolt/testkit/temp_dir.hpp>

namespace zolt::testkit {
namespace {

constexpr std::string_view kMarkerTarget = "zolt_testkit_capture";

struct Installed {
  TempDir folder;
  std::optional<log::LogGuard> guard;
};

Installed& installed() {
  static Installed* once = [] {
    auto* made = new Installed;
    setenv("ZOLT_LOG", "trace", 1);
    auto guard = log::init_logging(made->folder.path());
    EXPECT_TRUE(guard.has_value()) << guard.error();
    if (guard) made->guard.emplace(std::move(*guard));
    return made;
  }();
  return *once;
}

std::string contents() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(installed().folder.path())) {
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::string text;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    text += read.str();
  }
  return text;
}

// The file once a marker logged now has reached it, and with it everything logged before.
std::string written() {
  static std::atomic<int> markers{0};
  const std::string marker = "capture marker " + std::to_string(++markers);
  installed();
  log::info(kMarkerTarget, marker);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::string text;
  while ((text = contents()).find(marker) == std::string::npos) {
    if (std::chrono::steady_clock::now() > give_up) {
      ADD_FAILURE() << "the log never showed " << marker;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return text;
}

}  // namespace

LogCapture::LogCapture() : start_(written().size()) {}

std::vector<std::string> LogCapture::lines() const {
  const std::string text = written();
  std::vector<std::string> lines;
  std::istringstream in(text.substr(std::min(start_, text.size())));
  for (std::string line; std::getline(in, line);) {
    if (line.find(kMarkerTarget) == std::string::npos) lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> LogCapture::lines_with(std::string_view part) const {
  std::vector<std::string> found;
  for (auto& line : lines()) {
    if (line.find(part) != std::string::npos) found.push_back(std::move(line));
  }
  return found;
}

std::size_t LogCapture::count_ending_with(std::string_view tail) const {
  const auto all = lines();
  return static_cast<std::size_t>(
      std::ranges::count_if(all, [&](const std::string& line) { return line.ends_with(tail); }));
}

}  // namespace zolt::testkit
