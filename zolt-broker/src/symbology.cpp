#include <algorithm>
#include <array>
#include <iterator>
#include <utility>
#include <zolt/broker/symbology.hpp>
#include <zolt/core/unicode_space.hpp>

#include "ascii_case.hpp"

namespace zolt::broker {

namespace {

constexpr std::string_view kNifty50 = "NIFTY 50";
constexpr std::string_view kNiftyBank = "NIFTY BANK";
constexpr std::string_view kFinService = "NIFTY FIN SERVICE";
constexpr std::string_view kMidSelect = "NIFTY MID SELECT";
constexpr std::string_view kNext50 = "NIFTY NEXT 50";
constexpr std::string_view kIndiaVix = "INDIA VIX";
constexpr std::string_view kSensex = "SENSEX";
constexpr std::string_view kBankex = "BANKEX";
constexpr std::string_view kSensex50 = "SENSEX50";

constexpr std::array kCanonicalNames = {kNifty50,  kNiftyBank, kFinService, kMidSelect, kNext50,
                                        kIndiaVix, kSensex,    kBankex,     kSensex50};

// Match key (the name's ASCII letters and digits alone) to canonical name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 18> kAliases = {{
    {"NIFTY", kNifty50},
    {"NIFTY50", kNifty50},
    {"BANKNIFTY", kNiftyBank},
    {"NIFTYBANK", kNiftyBank},
    {"FINNIFTY", kFinService},
    {"NIFTYFINSERVICE", kFinService},
    {"NIFTYFINANCIALSERVICES", kFinService},
    {"MIDCPNIFTY", kMidSelect},
    {"NIFTYMIDSELECT", kMidSelect},
    {"NIFTYMIDCAPSELECT", kMidSelect},
    {"NIFTYNXT50", kNext50},
    {"NIFTYNEXT50", kNext50},
    {"INDIAVIX", kIndiaVix},
    {"SENSEX", kSensex},
    {"BSESENSEX", kSensex},
    {"BANKEX", kBankex},
    {"BSEBANKEX", kBankex},
    {"SENSEX50", kSensex50},
}};

bool is_ascii_alnum(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string canonical_index_name(std::string_view text) {
  auto upper = detail::ascii_upper(trim_unicode_space(text));
  std::string key;
  std::ranges::copy_if(upper, std::back_inserter(key), is_ascii_alnum);
  const auto alias =
      std::ranges::find(kAliases, key, &std::pair<std::string_view, std::string_view>::first);
  if (alias != kAliases.end()) return std::string(alias->second);
  return upper;
}

bool is_index_name(std::string_view text) {
  return std::ranges::find(kCanonicalNames, canonical_index_name(text)) != kCanonicalNames.end();
}

}  // namespace zolt::broker
