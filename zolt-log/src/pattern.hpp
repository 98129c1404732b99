#pragma once
// A compiled PCRE2 pattern (UTF, Unicode properties, JIT) that replaces its matches in place.
#include <string>
#include <string_view>

struct pcre2_real_code_8;

namespace zolt::log {

class Pattern {
 public:
  // The pattern must be valid: it is one of the program's own constants.
  explicit Pattern(std::string_view pattern);
  ~Pattern();
  Pattern(const Pattern&) = delete;
  Pattern& operator=(const Pattern&) = delete;

  // Replaces every non-overlapping match, left to right, by the text of capture group 1 followed
  // by `replacement`. Leaves `text` untouched and answers false when nothing matches.
  bool replace_all(std::string& text, std::string_view replacement) const;

 private:
  pcre2_real_code_8* code_;
};

}  // namespace zolt::log
