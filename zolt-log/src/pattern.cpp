#define PCRE2_CODE_UNIT_WIDTH 8
#include "pattern.hpp"

#include <pcre2.h>

#include <memory>
#include <stdexcept>

namespace zolt::log {
namespace {

struct MatchDataDeleter {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

// One match block per thread, large enough for any of our patterns' groups.
pcre2_match_data* thread_match_data() {
  thread_local std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
      pcre2_match_data_create(8, nullptr));
  return data.get();
}

}  // namespace

Pattern::Pattern(std::string_view pattern) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  // Invalid UTF-8 in a subject is matched around instead of failing the whole text.
  code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                        PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &error, &offset, nullptr);
  if (code_ == nullptr) throw std::logic_error("redaction pattern does not compile");
  pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);  // without JIT the interpreter still serves
}

Pattern::~Pattern() { pcre2_code_free(code_); }

bool Pattern::replace_all(std::string& text, std::string_view replacement) const {
  pcre2_match_data* data = thread_match_data();
  const auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  std::string out;
  std::size_t copied = 0;  // text before this offset is already in `out`
  std::size_t offset = 0;
  bool replaced = false;
  while (offset <= text.size() &&
         pcre2_match(code_, subject, text.size(), offset, 0, data, nullptr) > 0) {
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
    const std::size_t start = ovector[0];
    const std::size_t end = ovector[1];
    if (!replaced) {
      out.reserve(text.size() + replacement.size());
      replaced = true;
    }
    out.append(text, copied, start - copied);
    if (ovector[2] != PCRE2_UNSET) out.append(text, ovector[2], ovector[3] - ovector[2]);
    out.append(replacement);
    copied = end;
    offset = end > start ? end : end + 1;  // an empty match must still move on
  }
  if (!replaced) return false;
  out.append(text, copied, std::string::npos);
  text = std::move(out);
  return true;
}

}  // namespace zolt::log
