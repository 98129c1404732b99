#pragma once
// A JSON text read strictly: one value, JSON white space (space, tab, line feed, carriage return)
// around it and nothing else; strings must be valid UTF-8; at most 127 nested arrays and objects.
// Syntax faults are the reader's sentences with their place, for example
// "EOF while parsing a value at line 1 column 0" or "trailing characters at line 1 column 5".
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <zolt/core/json_error.hpp>
#include <zolt/core/json_node.hpp>

namespace zolt::json {

class Document;

namespace detail {
struct ParsedText;
// The value at the start of `text`; characters after it come back apart, so that a decoder can
// report a wrong value before it reports what follows the value.
JsonResult<ParsedText> parse_text(std::string_view text);
}  // namespace detail

class Document {
 public:
  // Characters after the value fail with "trailing characters".
  static JsonResult<Document> parse(std::string_view text);
  // A value parsed elsewhere (a front-end call's arguments): its messages carry no position and
  // of a key given twice it holds whatever the value kept.
  static Document from_value(const nlohmann::json& value);
  static Document from_value(const nlohmann::ordered_json& value);

  Node root() const { return Node(&tree_->root, &tree_->origin); }

 private:
  struct Tree {
    detail::Origin origin;
    detail::NodeData root;
  };
  explicit Document(std::unique_ptr<Tree> tree) : tree_(std::move(tree)) {}
  template <class Json>
  static Document from_generic(const Json& value);
  friend JsonResult<detail::ParsedText> detail::parse_text(std::string_view text);

  std::unique_ptr<Tree> tree_;  // Nodes point into it, so it never moves
};

namespace detail {
struct ParsedText {
  Document document;
  std::optional<JsonError> trailing;  // "trailing characters at ..." when the value is followed
};
}  // namespace detail

}  // namespace zolt::json
