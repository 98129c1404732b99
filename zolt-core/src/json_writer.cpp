#include <fmt/format.h>

#include <cmath>
#include <zolt/core/json_text.hpp>
#include <zolt/core/json_writer.hpp>

namespace zolt::json {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

void write_string(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    switch (byte) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20) {
          fmt::format_to(std::back_inserter(out), "\\u{:04x}", byte);
        } else if (const auto length = utf8_sequence_length(text, i); length > 0) {
          out.append(text.substr(i, length));
          i += length;
          continue;
        } else {
          out += kReplacementCharacter;
        }
    }
    ++i;
  }
  out += '"';
}

class Writer {
 public:
  explicit Writer(bool pretty) : pretty_(pretty) {}

  template <class Json>
  void value(const Json& v) {
    using Type = nlohmann::json::value_t;
    switch (v.type()) {
      case Type::null:
      case Type::discarded:
        out_ += "null";
        break;
      case Type::boolean:
        out_ += v.template get<bool>() ? "true" : "false";
        break;
      case Type::number_integer:
        fmt::format_to(std::back_inserter(out_), "{}", v.template get<std::int64_t>());
        break;
      case Type::number_unsigned:
        fmt::format_to(std::back_inserter(out_), "{}", v.template get<std::uint64_t>());
        break;
      case Type::number_float: {
        const auto d = v.template get<double>();
        out_ += std::isfinite(d) ? float_text(d) : "null";
        break;
      }
      case Type::string:
        write_string(out_, v.template get_ref<const std::string&>());
        break;
      case Type::array:
        container('[', ']', v, [&](const auto& item) { value(item); });
        break;
      case Type::object:
        container('{', '}', v.items(), [&](const auto& member) {
          write_string(out_, member.key());
          out_ += pretty_ ? ": " : ":";
          value(member.value());
        });
        break;
      case Type::binary:
        container('[', ']', v.get_binary(),
                  [&](std::uint8_t byte) { fmt::format_to(std::back_inserter(out_), "{}", byte); });
        break;
    }
  }

  std::string take() { return std::move(out_); }

 private:
  template <class Range, class Each>
  void container(char open, char close, const Range& range, Each each) {
    out_ += open;
    bool empty = true;
    ++depth_;
    for (const auto& item : range) {
      if (!empty) out_ += ',';
      empty = false;
      line_break();
      each(item);
    }
    --depth_;
    if (!empty) line_break();
    out_ += close;
  }

  void line_break() {
    if (!pretty_) return;
    out_ += '\n';
    out_.append(depth_ * 2, ' ');
  }

  bool pretty_;
  std::size_t depth_ = 0;
  std::string out_;
};

template <class Json>
std::string write_with(const Json& value, bool pretty) {
  Writer writer(pretty);
  writer.value(value);
  return writer.take();
}

}  // namespace

std::string write(const nlohmann::json& value) { return write_with(value, false); }

std::string write(const nlohmann::ordered_json& value) { return write_with(value, false); }

std::string write_pretty(const nlohmann::json& value) { return write_with(value, true); }

std::string write_pretty(const nlohmann::ordered_json& value) { return write_with(value, true); }

}  // namespace zolt::json
