#pragma once
#include <string_view>
#include <vector>

namespace zolt::broker::detail {

// The words of `text` between runs of Unicode white space (the White_Space property); bytes that
// are not valid UTF-8 belong to words.
std::vector<std::string_view> unicode_words(std::string_view text);

}  // namespace zolt::broker::detail
