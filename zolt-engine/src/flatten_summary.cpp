#include <zolt/engine/flatten_summary.hpp>

namespace zolt::engine {

std::string join_failures(const std::vector<std::string>& texts) {
  std::string joined;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) joined += "; ";
    joined += texts[i];
  }
  return joined;
}

std::expected<std::uint32_t, std::string> ExitSummary::result() const {
  if (not_closed_.empty() && held_.empty()) return sent_;
  std::string sentence =
      std::to_string(sent_) + " of " + std::to_string(total_) + " position(s) closing";
  if (!not_closed_.empty()) sentence += "; not closed: " + join_failures(not_closed_);
  if (!held_.empty()) sentence += "; held, closed as soon as it can be: " + join_failures(held_);
  return std::unexpected(std::move(sentence));
}

}  // namespace zolt::engine
