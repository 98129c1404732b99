#pragma once
// What the process-wide log pipeline writes. The first capture of a test process installs the
// pipeline with every level on, into a folder of its own, and keeps it for the whole process
// (it cannot be installed twice), so captures work in any order and in one process or many.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::testkit {

class LogCapture {
 public:
  // Lines logged before the capture began stay out of it, also those still on their way.
  LogCapture();

  // The lines written since the capture began, once everything logged before this call is in
  // the file.
  std::vector<std::string> lines() const;
  // The lines that contain `part`.
  std::vector<std::string> lines_with(std::string_view part) const;
  // How many lines end with `tail`: a line's message and fields, whatever its time stamp.
  std::size_t count_ending_with(std::string_view tail) const;

 private:
  std::size_t start_;
};

}  // namespace zolt::testkit
