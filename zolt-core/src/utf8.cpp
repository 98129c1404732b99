#include <array>
#include <zolt/core/utf8.hpp>

namespace zolt {
namespace {

struct ByteRange {
  unsigned char low;
  unsigned char high;
};

// Well-formed sequences by lead byte: the continuation ranges that may follow it.
struct LeadRule {
  std::size_t length;
  std::array<ByteRange, 3> continuation;
};

constexpr ByteRange kTail{0x80, 0xBF};

bool lead_rule(unsigned char lead, LeadRule& rule) {
  if (lead >= 0xC2 && lead <= 0xDF) {
    rule = {2, {kTail}};
  } else if (lead == 0xE0) {
    rule = {3, {ByteRange{0xA0, 0xBF}, kTail}};
  } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
    rule = {3, {kTail, kTail}};
  } else if (lead == 0xED) {
    rule = {3, {ByteRange{0x80, 0x9F}, kTail}};
  } else if (lead == 0xF0) {
    rule = {4, {ByteRange{0x90, 0xBF}, kTail, kTail}};
  } else if (lead >= 0xF1 && lead <= 0xF3) {
    rule = {4, {kTail, kTail, kTail}};
  } else if (lead == 0xF4) {
    rule = {4, {ByteRange{0x80, 0x8F}, kTail, kTail}};
  } else {
    return false;
  }
  return true;
}

}  // namespace

Utf8Step decode_utf8(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1, true};
  LeadRule rule;
  if (!lead_rule(lead, rule)) return {kReplacementCharacter, 1, false};
  char32_t code_point = lead & (0xFF >> (rule.length + 1));
  for (std::size_t i = 1; i < rule.length; ++i) {
    if (i >= text.size()) return {kReplacementCharacter, i, false};
    const auto byte = static_cast<unsigned char>(text[i]);
    const ByteRange range = rule.continuation[i - 1];
    if (byte < range.low || byte > range.high) return {kReplacementCharacter, i, false};
    code_point = (code_point << 6) | (byte & 0x3F);
  }
  return {code_point, rule.length, true};
}

bool is_valid_utf8(std::string_view text) {
  while (!text.empty()) {
    const Utf8Step step = decode_utf8(text);
    if (!step.valid) return false;
    text.remove_prefix(step.length);
  }
  return true;
}

std::string to_valid_utf8(std::string text) {
  if (is_valid_utf8(text)) return text;
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(text.size() + kReplacement.size());
  std::string_view rest = text;
  while (!rest.empty()) {
    const Utf8Step step = decode_utf8(rest);
    if (step.valid) {
      out.append(rest.substr(0, step.length));
    } else {
      out.append(kReplacement);
    }
    rest.remove_prefix(step.length);
  }
  return out;
}

}  // namespace zolt
