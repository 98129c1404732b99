#pragma once
// One name for each of the nine market indices the system knows, whatever a broker calls them.
#include <string>
#include <string_view>

namespace zolt::broker {

// The canonical name when the text names one of the nine indices ("Bank Nifty", "BANK-NIFTY"
// and "NIFTYBANK" all give "NIFTY BANK"); otherwise the text trimmed of Unicode white space with
// its ASCII letters upper-cased and its inner blanks and punctuation kept.
std::string canonical_index_name(std::string_view text);

// Whether the text names one of the nine indices.
bool is_index_name(std::string_view text);

}  // namespace zolt::broker
