#pragma once
// What the process-wide log pipeline writes. The first capture of a test process installs the
// pipeline with every level on, into a folder of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <zolt/log/log.hpp>
#include <zolt/log/pipeline.hpp>
#include <zolt/testkit/temp_dir.hpp>

namespace zolt::store::testing {

class LogCapture {
 public:
  // Lines logged before the capture began stay out of it, also those still on their way.
  LogCapture() : start_(written().size()) {}

  // The lines written since the capture began, once everything logged before this call is in
  // the file.
  std::vector<std::string> lines() {
    const std::string text = written();
    std::vector<std::string> lines;
    std::istringstream in(text.substr(std::min(start_, text.size())));
    for (std::string line; std::getline(in, line);) {
      if (line.find(kMarkerTarget) == std::string::npos) lines.push_back(line);
    }
    return lines;
  }

  // The lines that contain `part`.
  std::vector<std::string> lines_with(std::string_view part) {
    std::vector<std::string> found;
    for (auto& line : lines()) {
      if (line.find(part) != std::string::npos) found.push_back(std::move(line));
    }
    return found;
  }

 private:
  static constexpr std::string_view kMarkerTarget = "zolt_store_capture";

  struct Installed {
    testkit::TempDir folder;
    std::optional<log::LogGuard> guard;
  };

  static Installed& installed() {
    // Kept for the whole process: the pipeline cannot be installed twice.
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

  // The file once a marker logged now has reached it, and with it everything logged before.
  static std::string written() {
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

  static std::string contents() {
    std::string text;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(installed().folder.path())) {
      files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      std::ifstream in(file, std::ios::binary);
      std::stringstream read;
      read << in.rdbuf();
      text += read.str();
    }
    return text;
  }

  std::size_t start_;
};

}  // namespace zolt::store::testing
