#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <zolt/core/json_document.hpp>
#include <zolt/core/json_text.hpp>

namespace zolt::json {
namespace {

constexpr std::string_view kEofWhileParsingValue = "EOF while parsing a value";
constexpr std::string_view kEofWhileParsingList = "EOF while parsing a list";
constexpr std::string_view kEofWhileParsingObject = "EOF while parsing an object";
constexpr std::string_view kEofWhileParsingString = "EOF while parsing a string";
constexpr std::string_view kExpectedColon = "expected `:`";
constexpr std::string_view kExpectedListCommaOrEnd = "expected `,` or `]`";
constexpr std::string_view kExpectedObjectCommaOrEnd = "expected `,` or `}`";
constexpr std::string_view kExpectedIdent = "expected ident";
constexpr std::string_view kExpectedValue = "expected value";
constexpr std::string_view kInvalidEscape = "invalid escape";
constexpr std::string_view kInvalidNumber = "invalid number";
constexpr std::string_view kNumberOutOfRange = "number out of range";
constexpr std::string_view kInvalidUnicodeCodePoint = "invalid unicode code point";
constexpr std::string_view kControlCharacter =
    "control character (\\u0000-\\u001F) found while parsing a string";
constexpr std::string_view kKeyMustBeAString = "key must be a string";
constexpr std::string_view kLoneLeadingSurrogate = "lone leading surrogate in hex escape";
constexpr std::string_view kTrailingComma = "trailing comma";
constexpr std::string_view kTrailingCharacters = "trailing characters";
constexpr std::string_view kUnexpectedEndOfHexEscape = "unexpected end of hex escape";
constexpr std::string_view kRecursionLimitExceeded = "recursion limit exceeded";

// Nested arrays and objects beyond this depth are refused, which also bounds the recursion of
// everything that walks a tree.
constexpr int kMaxDepth = 128;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void append_utf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool valid_utf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto length = utf8_sequence_length(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// Whether a number literal that double cannot hold is too large (rather than too small, which
// reads as zero): its first significant digit stands at a non-negative power of ten.
bool too_large(std::string_view literal) {
  const auto e = literal.find_first_of("eE");
  const auto mantissa = literal.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    auto exponent_digits = literal.substr(e + 1);
    const bool negative = exponent_digits.front() == '-';
    if (negative || exponent_digits.front() == '+') exponent_digits.remove_prefix(1);
    for (const char c : exponent_digits)
      exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
    if (negative) exponent = -exponent;
  }
  const auto digits = mantissa.front() == '-' ? mantissa.substr(1) : mantissa;
  const auto point = digits.find('.');
  const auto whole_digits =
      static_cast<long long>(point == std::string_view::npos ? digits.size() : point);
  long long leading_zeros = 0;
  for (const char c : digits) {
    if (c == '.') continue;
    if (c != '0') return whole_digits - leading_zeros - 1 + exponent >= 0;
    ++leading_zeros;
  }
  return false;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  bool value(detail::NodeData& out) {
    skip_whitespace();
    if (i_ == text_.size()) return fail_peek(kEofWhileParsingValue);
    out.begin = i_;
    const char c = text_[i_];
    bool ok = false;
    switch (c) {
      case 'n':
        ok = literal("null");
        break;
      case 't':
        ok = literal("true");
        out.kind = Kind::Bool;
        out.boolean = true;
        break;
      case 'f':
        ok = literal("false");
        out.kind = Kind::Bool;
        out.boolean = false;
        break;
      case '"':
        out.kind = Kind::String;
        ok = string(out.string);
        break;
      case '[':
        ok = array(out);
        break;
      case '{':
        ok = object(out);
        break;
      default:
        if (c != '-' && !is_digit(c)) return fail_peek(kExpectedValue);
        ok = number(out);
    }
    out.end = i_;
    return ok;
  }

  // After the value: nothing but white space may follow.
  std::optional<JsonError> trailing() {
    skip_whitespace();
    if (i_ == text_.size()) return std::nullopt;
    fail_peek(kTrailingCharacters);
    return std::move(error_);
  }

  JsonError error() { return std::move(error_); }

 private:
  bool fail_at(std::size_t offset, std::string_view message) {
    error_ = {std::string(message), position_at(text_, offset)};
    return false;
  }
  // A fault in the byte already taken.
  bool fail_here(std::string_view message) { return fail_at(i_, message); }
  // A fault seen in the next byte, not yet taken.
  bool fail_peek(std::string_view message) {
    return fail_at(std::min(i_ + 1, text_.size()), message);
  }

  bool at_end() const { return i_ == text_.size(); }

  void skip_whitespace() {
    while (i_ < text_.size()) {
      const char c = text_[i_];
      if (c != ' ' && c != '\n' && c != '\t' && c != '\r') return;
      ++i_;
    }
  }

  bool literal(std::string_view word) {
    ++i_;
    for (std::size_t k = 1; k < word.size(); ++k) {
      if (at_end()) return fail_here(kEofWhileParsingValue);
      if (text_[i_++] != word[k]) return fail_here(kExpectedIdent);
    }
    return true;
  }

  void skip_digits() {
    while (i_ < text_.size() && is_digit(text_[i_])) ++i_;
  }

  bool number(detail::NodeData& out) {
    const auto start = i_;
    const bool negative = text_[i_] == '-';
    if (negative) ++i_;
    if (at_end()) return fail_here(kEofWhileParsingValue);
    const char first = text_[i_++];
    if (first == '0') {
      if (!at_end() && is_digit(text_[i_])) return fail_peek(kInvalidNumber);
    } else if (is_digit(first)) {
      skip_digits();
    } else {
      return fail_here(kInvalidNumber);
    }
    bool integer = true;
    if (!at_end() && text_[i_] == '.') {
      integer = false;
      ++i_;
      if (at_end()) return fail_peek(kEofWhileParsingValue);
      if (!is_digit(text_[i_])) return fail_peek(kInvalidNumber);
      skip_digits();
    }
    if (!at_end() && (text_[i_] == 'e' || text_[i_] == 'E')) {
      integer = false;
      ++i_;
      if (!at_end() && (text_[i_] == '+' || text_[i_] == '-')) ++i_;
      if (at_end()) return fail_here(kEofWhileParsingValue);
      if (!is_digit(text_[i_++])) return fail_here(kInvalidNumber);
      skip_digits();
    }
    const auto literal = text_.substr(start, i_ - start);
    if (integer && integer_value(literal, negative, out)) return true;
    return float_value(literal, out);
  }

  // Integers that fit keep their kind; -0 and integers beyond 64 bits are doubles.
  static bool integer_value(std::string_view literal, bool negative, detail::NodeData& out) {
    const auto digits = negative ? literal.substr(1) : literal;
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (ec != std::errc{}) return false;
    if (!negative) {
      out.kind = Kind::Unsigned;
      out.unsigned_value = magnitude;
      return true;
    }
    constexpr auto kLowest = std::uint64_t{1} << 63;
    if (magnitude == 0 || magnitude > kLowest) return false;
    out.kind = Kind::Signed;
    out.signed_value = magnitude == kLowest ? std::numeric_limits<std::int64_t>::min()
                                            : -static_cast<std::int64_t>(magnitude);
    return true;
  }

  bool float_value(std::string_view literal, detail::NodeData& out) {
    double value = 0;
    const auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    if (ec == std::errc::result_out_of_range) {
      if (too_large(literal)) return fail_here(kNumberOutOfRange);
      value = literal.front() == '-' ? -0.0 : 0.0;
    }
    out.kind = Kind::Float;
    out.float_value = value;
    return true;
  }

  bool string(std::string& out) {
    ++i_;  // the opening quote
    bool plain_ascii = true;
    for (;;) {
      const auto run = i_;
      while (i_ < text_.size()) {
        const auto c = static_cast<unsigned char>(text_[i_]);
        if (c == '"' || c == '\\' || c < 0x20) break;
        if (c >= 0x80) plain_ascii = false;
        ++i_;
      }
      out.append(text_.substr(run, i_ - run));
      if (at_end()) return fail_here(kEofWhileParsingString);
      const char c = text_[i_++];
      if (c == '"') break;
      if (c != '\\') return fail_here(kControlCharacter);
      if (!escape(out)) return false;
    }
    if (!plain_ascii && !valid_utf8(out)) return fail_here(kInvalidUnicodeCodePoint);
    return true;
  }

  bool escape(std::string& out) {
    if (at_end()) return fail_here(kEofWhileParsingString);
    switch (text_[i_++]) {
      case '"':
        out += '"';
        return true;
      case '\\':
        out += '\\';
        return true;
      case '/':
        out += '/';
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        return unicode_escape(out);
      default:
        return fail_here(kInvalidEscape);
    }
  }

  bool hex4(std::uint32_t& value) {
    if (i_ + 4 > text_.size()) {
      i_ = text_.size();
      return fail_here(kEofWhileParsingString);
    }
    value = 0;
    for (int k = 0; k < 4; ++k) {
      const int digit = hex_digit(text_[i_++]);
      if (digit < 0) return fail_here(kInvalidEscape);
      value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
  }

  // The next byte must be `expected`; it is taken either way.
  bool take(char expected) {
    if (at_end()) return fail_here(kEofWhileParsingString);
    if (text_[i_++] != expected) return fail_here(kUnexpectedEndOfHexEscape);
    return true;
  }

  // \uXXXX; a character beyond the first plane is a pair of them (UTF-16 surrogates).
  bool unicode_escape(std::string& out) {
    std::uint32_t code = 0;
    if (!hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return fail_here(kLoneLeadingSurrogate);
    if (code >= 0xD800 && code <= 0xDBFF) {
      std::uint32_t low = 0;
      if (!take('\\') || !take('u') || !hex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return fail_here(kLoneLeadingSurrogate);
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    append_utf8(out, code);
    return true;
  }

  // The elements of an array or members of an object, up to and including `close`.
  template <class ReadItem>
  bool items(char close, std::string_view eof, std::string_view comma_or_end, ReadItem read_item) {
    if (--depth_ == 0) return fail_peek(kRecursionLimitExceeded);
    ++i_;
    for (bool first = true;; first = false) {
      skip_whitespace();
      if (at_end()) return fail_peek(eof);
      if (text_[i_] == close) break;
      if (!first) {
        if (text_[i_] != ',') return fail_peek(comma_or_end);
        ++i_;
        skip_whitespace();
        if (at_end()) return fail_peek(kEofWhileParsingValue);
        if (text_[i_] == close) return fail_peek(kTrailingComma);
      }
      if (!read_item()) return false;
    }
    ++i_;
    ++depth_;
    return true;
  }

  bool array(detail::NodeData& out) {
    out.kind = Kind::Array;
    return items(']', kEofWhileParsingList, kExpectedListCommaOrEnd,
                 [&] { return value(out.items.emplace_back()); });
  }

  bool object(detail::NodeData& out) {
    out.kind = Kind::Object;
    return items('}', kEofWhileParsingObject, kExpectedObjectCommaOrEnd,
                 [&] { return member(out.members.emplace_back()); });
  }

  bool member(detail::Member& member) {
    if (text_[i_] != '"') return fail_peek(kKeyMustBeAString);
    if (!string(member.key)) return false;
    member.key_end = i_;
    skip_whitespace();
    if (at_end()) return fail_peek(kEofWhileParsingObject);
    if (text_[i_] != ':') return fail_peek(kExpectedColon);
    ++i_;
    return value(member.value);
  }

  std::string_view text_;
  std::size_t i_ = 0;
  int depth_ = kMaxDepth;
  JsonError error_;
};

template <class Json>
void copy_value(const Json& value, detail::NodeData& out) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::null:
    case Type::discarded:
      out.kind = Kind::Null;
      break;
    case Type::boolean:
      out.kind = Kind::Bool;
      out.boolean = value.template get<bool>();
      break;
    case Type::number_integer: {
      const auto n = value.template get<std::int64_t>();
      if (n < 0) {
        out.kind = Kind::Signed;
        out.signed_value = n;
      } else {
        out.kind = Kind::Unsigned;
        out.unsigned_value = static_cast<std::uint64_t>(n);
      }
      break;
    }
    case Type::number_unsigned:
      out.kind = Kind::Unsigned;
      out.unsigned_value = value.template get<std::uint64_t>();
      break;
    case Type::number_float:
      out.kind = Kind::Float;
      out.float_value = value.template get<double>();
      break;
    case Type::string:
      out.kind = Kind::String;
      out.string = value.template get_ref<const std::string&>();
      break;
    case Type::array:
      out.kind = Kind::Array;
      out.items.resize(value.size());
      for (std::size_t i = 0; i < value.size(); ++i) copy_value(value[i], out.items[i]);
      break;
    case Type::object:
      out.kind = Kind::Object;
      out.members.reserve(value.size());
      for (const auto& [key, member] : value.items()) {
        auto& copy = out.members.emplace_back();
        copy.key = key;
        copy_value(member, copy.value);
      }
      break;
    case Type::binary:
      out.kind = Kind::Array;
      for (const auto byte : value.get_binary()) {
        auto& item = out.items.emplace_back();
        item.kind = Kind::Unsigned;
        item.unsigned_value = byte;
      }
      break;
  }
}

}  // namespace

JsonResult<detail::ParsedText> detail::parse_text(std::string_view text) {
  auto tree = std::make_unique<Document::Tree>();
  tree->origin = {std::string(text), true};
  Parser parser(tree->origin.text);
  if (!parser.value(tree->root)) return std::unexpected(parser.error());
  auto trailing = parser.trailing();
  return ParsedText{Document(std::move(tree)), std::move(trailing)};
}

JsonResult<Document> Document::parse(std::string_view text) {
  auto parsed = detail::parse_text(text);
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  if (parsed->trailing) return std::unexpected(std::move(*parsed->trailing));
  return std::move(parsed->document);
}

template <class Json>
Document Document::from_generic(const Json& value) {
  auto tree = std::make_unique<Tree>();
  copy_value(value, tree->root);
  return Document(std::move(tree));
}

Document Document::from_value(const nlohmann::json& value) { return from_generic(value); }

Document Document::from_value(const nlohmann::ordered_json& value) { return from_generic(value); }

}  // namespace zolt::json
