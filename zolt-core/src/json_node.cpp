#include <fmt/format.h>

#include <cassert>
#include <zolt/core/json_reader.hpp>
#include <zolt/core/json_text.hpp>

namespace zolt::json {
namespace {

bool is_container(Kind kind) { return kind == Kind::Array || kind == Kind::Object; }

template <class Json>
Json copy_out(const detail::NodeData& data) {
  switch (data.kind) {
    case Kind::Null:
      return nullptr;
    case Kind::Bool:
      return data.boolean;
    case Kind::Unsigned:
      return data.unsigned_value;
    case Kind::Signed:
      return data.signed_value;
    case Kind::Float:
      return data.float_value;
    case Kind::String:
      return data.string;
    case Kind::Array: {
      auto out = Json::array();
      for (const auto& item : data.items) out.push_back(copy_out<Json>(item));
      return out;
    }
    case Kind::Object: {
      auto out = Json::object();
      for (const auto& member : data.members) out[member.key] = copy_out<Json>(member.value);
      return out;
    }
  }
  return nullptr;
}

}  // namespace

bool Node::boolean() const {
  assert(kind() == Kind::Bool);
  return data_->boolean;
}

std::uint64_t Node::unsigned_value() const {
  assert(kind() == Kind::Unsigned);
  return data_->unsigned_value;
}

std::int64_t Node::signed_value() const {
  assert(kind() == Kind::Signed);
  return data_->signed_value;
}

double Node::float_value() const {
  assert(kind() == Kind::Float);
  return data_->float_value;
}

std::string_view Node::string_value() const {
  assert(kind() == Kind::String);
  return data_->string;
}

std::size_t Node::size() const {
  if (kind() == Kind::Array) return data_->items.size();
  if (kind() == Kind::Object) return data_->members.size();
  return 0;
}

Node Node::element(std::size_t index) const { return child(data_->items.at(index)); }

std::string_view Node::key(std::size_t index) const { return data_->members.at(index).key; }

Node Node::value(std::size_t index) const { return child(data_->members.at(index).value); }

JsonResult<std::string_view> Node::string(std::string_view expected) const {
  if (kind() != Kind::String) return std::unexpected(invalid_type(expected));
  return data_->string;
}

JsonResult<Elements> Node::array(std::string_view expected) const {
  if (kind() != Kind::Array) return std::unexpected(invalid_type(expected));
  return Elements(*this);
}

JsonResult<ObjectReader> Node::object(std::string_view expected, Shape shape) const {
  if (kind() == Kind::Object || (kind() == Kind::Array && shape == Shape::ObjectOrArray)) {
    return ObjectReader(*this, expected);
  }
  return std::unexpected(invalid_type(expected));
}

JsonResult<std::string_view> Node::variant_text() const {
  if (kind() == Kind::String) return data_->string;
  // Read straight from text, an enum looks for a string and stops at the first byte of
  // anything else.
  if (origin_->from_text && !in_tagged_) {
    return std::unexpected(error_at(data_->begin + 1, "expected value"));
  }
  return std::unexpected(invalid_type("string or map"));
}

JsonError Node::unknown_variant(std::span<const std::string_view> names) const {
  return error_at(data_->end, unknown_variant_message(string_value(), names));
}

std::string Node::found() const {
  switch (kind()) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return fmt::format("boolean `{}`", data_->boolean);
    case Kind::Unsigned:
      return fmt::format("integer `{}`", data_->unsigned_value);
    case Kind::Signed:
      return fmt::format("integer `{}`", data_->signed_value);
    case Kind::Float:
      return fmt::format("floating point `{}`", float_text(data_->float_value));
    case Kind::String:
      return "string " + quote(data_->string);
    case Kind::Array:
      return "sequence";
    case Kind::Object:
      return "map";
  }
  return {};
}

// A reader stops in front of an array or object it cannot use, and after any other value.
JsonError Node::invalid_type(std::string_view expected) const {
  const auto offset = is_container(kind()) ? data_->begin : data_->end;
  return error_at(offset, invalid_type_message(found(), expected));
}

JsonError Node::invalid_value(std::string_view expected) const {
  return error_at(data_->end, invalid_value_message(found(), expected));
}

JsonError Node::error(std::string message) const {
  return error_at(data_->end, std::move(message));
}

nlohmann::json Node::to_json() const { return copy_out<nlohmann::json>(*data_); }

nlohmann::ordered_json Node::to_ordered_json() const {
  return copy_out<nlohmann::ordered_json>(*data_);
}

Node Node::child(const detail::NodeData& data) const {
  Node node(&data, origin_);
  node.in_tagged_ = in_tagged_;
  node.tagged_end_ = tagged_end_;
  return node;
}

JsonError Node::error_at(std::size_t offset, std::string message) const {
  if (!origin_->from_text) return {std::move(message), std::nullopt};
  return {std::move(message), position_at(origin_->text, in_tagged_ ? tagged_end_ : offset)};
}

}  // namespace zolt::json
