#pragma once
// The one sentence that tells what a group exit (a flatten, a basket exit, an exit_all signal)
// did not get out.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace zolt::engine {

class ExitSummary {
 public:
  explicit ExitSummary(std::size_t total) : total_(total) {}

  void add_closing() { ++sent_; }
  // "{key}: {reason}" of a position that was not closed.
  void add_not_closed(std::string text) { not_closed_.push_back(std::move(text)); }
  // "{key}: {reason}" of a position whose exit the exit path holds and sends later.
  void add_held(std::string text) { held_.push_back(std::move(text)); }

  // The number of positions closing, or, when any was not closed or held: "{sent} of {total}
  // position(s) closing", then "; not closed: " and "; held, closed as soon as it can be: " with
  // their lists joined by "; ".
  std::expected<std::uint32_t, std::string> result() const;

 private:
  std::size_t total_;
  std::uint32_t sent_ = 0;
  std::vector<std::string> not_closed_;
  std::vector<std::string> held_;
};

// The texts joined with "; ".
std::string join_failures(const std::vector<std::string>& texts);

}  // namespace zolt::engine
