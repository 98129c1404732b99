#pragma once
#include <string_view>

namespace zolt::broker::detail {

// `text` without the Unicode white space (White_Space property) at both ends.
std::string_view trim_unicode_space(std::string_view text);

}  // namespace zolt::broker::detail
