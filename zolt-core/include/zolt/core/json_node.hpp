#pragma once
// A JSON value as the strict reader sees it: a read-only view into a Document that knows where
// the value stood in its text (for the " at line L column C" of messages) and keeps every
// occurrence of a repeated key, so that records can refuse a field given twice.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include <zolt/core/json_error.hpp>

namespace zolt::json {

// Numbers keep the three kinds JSON text has: non-negative integers (unsigned 64-bit), negative
// integers (signed 64-bit) and numbers written with a fraction or exponent, or too large for an
// integer (double). -0 is a double.
enum class Kind : std::uint8_t { Null, Bool, Unsigned, Signed, Float, String, Array, Object };

// What a record accepts: an object only, or also an array holding its fields in declared order.
enum class Shape : std::uint8_t { Object, ObjectOrArray };

class ObjectReader;
class Elements;

namespace detail {

struct Member;

struct NodeData {
  Kind kind = Kind::Null;
  union {
    bool boolean = false;
    std::uint64_t unsigned_value;
    std::int64_t signed_value;
    double float_value;
  };
  std::string string;
  std::vector<NodeData> items;
  std::vector<Member> members;  // in text order, repeated keys kept
  std::size_t begin = 0;        // offset of the value's first byte in the text
  std::size_t end = 0;          // offset just after its last byte
};

struct Member {
  std::string key;
  std::size_t key_end = 0;  // offset just after the key's closing quote
  NodeData value;
};

// The text a document was read from; a document made from a parsed value has none, and then
// messages carry no position.
struct Origin {
  std::string text;
  bool from_text = false;
};

}  // namespace detail

class Node {
 public:
  Kind kind() const { return data_->kind; }
  bool is_null() const { return data_->kind == Kind::Null; }

  // Plain accessors; each requires its kind.
  bool boolean() const;
  std::uint64_t unsigned_value() const;
  std::int64_t signed_value() const;
  double float_value() const;
  std::string_view string_value() const;
  // Elements of an array, or members of an object (in text order, repeats included).
  std::size_t size() const;
  Node element(std::size_t index) const;
  std::string_view key(std::size_t index) const;
  Node value(std::size_t index) const;

  // Readers that check the kind; another kind gives the invalid-type error naming `expected`.
  JsonResult<std::string_view> string(std::string_view expected = "a string") const;
  JsonResult<Elements> array(std::string_view expected = "a sequence") const;
  // A record, named in messages as `expected` ("struct Strategy",
  // "internally tagged enum StrikePick").
  JsonResult<ObjectReader> object(std::string_view expected, Shape shape = Shape::Object) const;
  // The text of an enum value. Only a JSON string is one: from a text, another value is
  // "expected value"; from a parsed value or inside a tagged record, it is an invalid type
  // expecting "string or map".
  JsonResult<std::string_view> variant_text() const;
  JsonError unknown_variant(std::span<const std::string_view> names) const;

  // This value as messages name it: "null", "boolean `true`", "integer `5`",
  // "floating point `1.5`", "string \"x\"", "sequence" or "map".
  std::string found() const;
  JsonError invalid_type(std::string_view expected) const;
  JsonError invalid_value(std::string_view expected) const;
  // An error of the decoder's own wording ("premature end of input"), placed after the value.
  JsonError error(std::string message) const;

  // A copy as a generic value; of a key given twice the last occurrence is kept.
  nlohmann::json to_json() const;
  nlohmann::ordered_json to_ordered_json() const;

 private:
  friend class Document;
  friend class ObjectReader;

  Node(const detail::NodeData* data, const detail::Origin* origin) : data_(data), origin_(origin) {}
  Node child(const detail::NodeData& data) const;
  JsonError error_at(std::size_t offset, std::string message) const;

  const detail::NodeData* data_;
  const detail::Origin* origin_;
  // Inside an internally tagged record every error takes the place where that record ends, the
  // outermost one when such records nest.
  bool in_tagged_ = false;
  std::size_t tagged_end_ = 0;
};

// The elements of an array, as Nodes.
class Elements {
 public:
  class Iterator {
   public:
    Node operator*() const { return array_->element(index_); }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    friend class Elements;
    Iterator(const Node* array, std::size_t index) : array_(array), index_(index) {}
    const Node* array_;
    std::size_t index_;
  };

  explicit Elements(Node array) : array_(array) {}
  std::size_t size() const { return array_.size(); }
  Node operator[](std::size_t index) const { return array_.element(index); }
  Iterator begin() const { return {&array_, 0}; }
  Iterator end() const { return {&array_, array_.size()}; }

 private:
  Node array_;
};

}  // namespace zolt::json
