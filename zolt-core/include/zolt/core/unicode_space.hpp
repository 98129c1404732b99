#pragma once
// White space as Unicode defines it (the White_Space property), for free text that may come with
// no-break, ideographic or other non-ASCII spaces around or between its words.
#include <string_view>
#include <vector>

namespace zolt {

bool is_unicode_space(char32_t code);

// `text` without white space at either end. Bytes that are not valid UTF-8 are never space.
std::string_view trim_unicode_space(std::string_view text);

// The words of `text` between runs of white space, as views into it; bytes that are not valid
// UTF-8 belong to words.
std::vector<std::string_view> split_unicode_space(std::string_view text);

}  // namespace zolt
