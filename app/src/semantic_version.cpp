#include <charconv>
#include <zolt/app/semantic_version.hpp>

namespace zolt::app {

namespace {

// Reads one number and the separator after it ('\0' for the end of the text).
bool read_part(std::string_view& text, unsigned& value, char separator) {
  if (text.size() > 1 && text.front() == '0' && text[1] != separator) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return false;
  text.remove_prefix(end - text.data());
  if (separator == '\0') return text.empty();
  if (text.empty() || text.front() != separator) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

std::optional<SemanticVersion> SemanticVersion::parse(std::string_view text) {
  SemanticVersion version;
  if (read_part(text, version.major, '.') && read_part(text, version.minor, '.') &&
      read_part(text, version.patch, '\0')) {
    return version;
  }
  return std::nullopt;
}

}  // namespace zolt::app
