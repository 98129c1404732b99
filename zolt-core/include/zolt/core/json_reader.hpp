#pragma once
// Typed, strict decoding of records from JSON, with the reader's exact sentences.
//
//   JsonResult<Leg> decode_json(json::Node v, std::type_identity<Leg>) {
//     auto r = v.object("struct Leg");
//     if (!r) return std::unexpected(r.error());
//     auto side = r->required<Side>("side");
//     auto lots = r->with_default<std::uint32_t>("lots", 1);
//     auto note = r->optional<std::string>("note");
//     return r->finish([&] { return Leg{*side, *lots, *note}; });
//   }
//   auto leg = json::decode<Leg>(text);  // "missing field `side` at line 1 column 2"
//
// A record reads its members the way a streaming reader meets them: the first fault in text
// order wins (a wrong value, a field given twice, an unknown field when the record refuses
// those); only then is the first missing required field, in the order the record asks for its
// fields, reported. Members the record does not ask for are ignored unless it calls
// deny_unknown().
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>
#include <zolt/core/json_document.hpp>
#include <zolt/core/json_error.hpp>
#include <zolt/core/json_node.hpp>

namespace zolt::json {

// Decoder<T>::decode(Node) reads a T. Built in: bool, the integer types (named u8 ... i64 in
// messages, range-checked), float and double (any JSON number), std::string, std::optional (null
// is none), std::vector ("a sequence"), std::map<std::string, T> ("a map"), nlohmann::json,
// nlohmann::ordered_json (any value) and enums with a text table. Other types provide
// `JsonResult<T> decode_json(json::Node, std::type_identity<T>)` beside the type (found by ADL).
template <class T>
struct Decoder {
  static JsonResult<T> decode(Node value) { return decode_json(value, std::type_identity<T>{}); }
};

// One JSON text of an enum. A TextEnum provides, beside the type,
//   constexpr auto json_enum_texts(std::type_identity<Side>) {
//     return std::array{json::EnumText{Side::Buy, "BUY"}, json::EnumText{Side::Sell, "SELL"}};
//   }
// in declared order: the order "unknown variant `x`, expected `BUY` or `SELL`" lists them in.
template <class E>
struct EnumText {
  E value;
  std::string_view text;
};

template <class E>
concept TextEnum = std::is_enum_v<E> && requires {
  json_enum_texts(std::type_identity<E>{});
};

// The text an enum value is written as.
template <TextEnum E>
std::string_view enum_text(E value) {
  for (const auto& entry : json_enum_texts(std::type_identity<E>{})) {
    if (entry.value == value) return entry.text;
  }
  return {};
}

namespace detail {

template <class T>
constexpr std::string_view integer_name() {
  constexpr std::string_view kNames[] = {"u8", "u16", "u32", "u64", "i8", "i16", "i32", "i64"};
  constexpr std::size_t kWidth = sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : sizeof(T) == 4 ? 2 : 3;
  return kNames[(std::is_signed_v<T> ? 4 : 0) + kWidth];
}

JsonResult<std::uint64_t> read_unsigned(Node value, std::uint64_t max, std::string_view name);
JsonResult<std::int64_t> read_signed(Node value, std::int64_t min, std::int64_t max,
                                     std::string_view name);
JsonResult<double> read_float(Node value, std::string_view name);

template <class E>
std::vector<std::string_view> enum_names() {
  std::vector<std::string_view> names;
  for (const auto& entry : json_enum_texts(std::type_identity<E>{})) names.push_back(entry.text);
  return names;
}

// The enum value named by `text`, if any.
template <class E>
std::optional<E> enum_value(std::string_view text) {
  for (const auto& entry : json_enum_texts(std::type_identity<E>{})) {
    if (entry.text == text) return entry.value;
  }
  return std::nullopt;
}

// `fn` applied to the value of a good result; an error passes through.
template <class From, class Fn>
auto map_result(JsonResult<From>&& result, Fn fn) -> JsonResult<std::invoke_result_t<Fn, From&&>> {
  if (!result) return std::unexpected(std::move(result.error()));
  return fn(std::move(*result));
}

template <class T>
std::optional<T> some(T value) {
  return std::optional<T>(std::move(value));
}

template <class R>
inline constexpr bool kIsJsonResult = false;
template <class T>
inline constexpr bool kIsJsonResult<JsonResult<T>> = true;

}  // namespace detail

// The value of one field; readable once the reader's finish() has found no fault.
template <class T>
class Field {
 public:
  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

 private:
  friend class ObjectReader;
  std::optional<T> value_;
};

// Reads one record: an object, or (Shape::ObjectOrArray) an array holding the fields in the
// order the record asks for them. Field names must outlive the reader (they are literals).
class ObjectReader {
 public:
  template <class Decode>
  using Decoded = typename std::invoke_result_t<Decode&, Node>::value_type;

  // Members the record does not ask for become "unknown field `x`, expected ...". Call it before
  // asking for any field.
  ObjectReader& deny_unknown();

  // Missing: "missing field `name`". Null is read as T reads it.
  template <class T>
  [[nodiscard]] Field<T> required(std::string_view name) {
    return required(name, &Decoder<T>::decode);
  }
  template <class Decode>
  [[nodiscard]] Field<Decoded<Decode>> required(std::string_view name, Decode&& decode) {
    Field<Decoded<Decode>> field;
    if (auto slot = take(name)) {
      read(field, *slot, decode);
    } else {
      missing(name);
    }
    return field;
  }

  // Missing or null: none. (In the array form the element must be there, null or not.)
  template <class T>
  [[nodiscard]] Field<std::optional<T>> optional(std::string_view name) {
    return optional(name, &Decoder<T>::decode);
  }
  template <class Decode>
  [[nodiscard]] Field<std::optional<Decoded<Decode>>> optional(std::string_view name,
                                                               Decode&& decode) {
    using T = Decoded<Decode>;
    Field<std::optional<T>> field;
    auto slot = take(name);
    if (!slot && is_array()) {
      missing(name);
    } else if (!slot || slot->node.is_null()) {
      field.value_.emplace();
    } else {
      auto as_optional = [&](Node value) {
        return detail::map_result(decode(value), detail::some<T>);
      };
      read(field, *slot, as_optional);
    }
    return field;
  }

  // Missing: `fallback`. Present, null included, it is read as T reads it, so an optional T
  // gives none for null and `fallback` only when the member is absent.
  template <class T>
  [[nodiscard]] Field<T> with_default(std::string_view name, T fallback) {
    return with_default(name, std::move(fallback), &Decoder<T>::decode);
  }
  template <class T, class Decode>
  [[nodiscard]] Field<T> with_default(std::string_view name, T fallback, Decode&& decode) {
    Field<T> field;
    if (auto slot = take(name)) {
      read(field, *slot, decode);
    } else {
      field.value_ = std::move(fallback);
    }
    return field;
  }

  // The tag of an internally tagged record: the member `name` holding one of E's texts, wherever
  // it stands. Faults come back at once: "missing field `type`", "duplicate field `type`", an
  // invalid type expecting "variant identifier", or the unknown variant. The variant's fields
  // are then asked for on this reader; any fault inside them is placed where the record ends.
  template <TextEnum E>
  [[nodiscard]] JsonResult<E> tag(std::string_view name) {
    auto found = find_tag(name);
    if (!found) return std::unexpected(std::move(found.error()));
    if (found->value.kind() != Kind::String) {
      return std::unexpected(found->value.invalid_type("variant identifier"));
    }
    const auto value = detail::enum_value<E>(found->value.string_value());
    if (!value) return std::unexpected(found->value.unknown_variant(detail::enum_names<E>()));
    if (found->duplicate) return std::unexpected(std::move(*found->duplicate));
    enter_tagged();
    return *value;
  }

  // The record, built by `build` from the fields' values, or the first fault. `build` may itself
  // return a JsonResult.
  template <class Build>
  [[nodiscard]] auto finish(Build&& build) {
    using Built = std::invoke_result_t<Build&>;
    using Result = std::conditional_t<detail::kIsJsonResult<Built>, Built, JsonResult<Built>>;
    if (auto fault = verdict()) return Result(std::unexpect, std::move(*fault));
    return Result(build());
  }

 private:
  friend class Node;
  ObjectReader(Node record, std::string_view expected);

  struct Slot {
    std::size_t order;  // member index in text, or element index
    Node node;
  };
  struct TagSlot {
    Node value;
    std::optional<JsonError> duplicate;
  };
  struct Fault {
    std::size_t order;
    JsonError error;
  };

  bool is_array() const { return record_.kind() == Kind::Array; }
  // The member (its first occurrence) or element for the next field; records a repeat.
  std::optional<Slot> take(std::string_view name);
  void missing(std::string_view name);
  void fail(std::size_t order, JsonError error);
  // Whether a fault earlier in the text already decides the outcome.
  bool settled_before(std::size_t order) const;
  JsonResult<TagSlot> find_tag(std::string_view name);
  void enter_tagged();
  std::optional<JsonError> verdict();
  JsonError too_many_elements() const;

  template <class T, class Decode>
  void read(Field<T>& field, const Slot& slot, Decode& decode) {
    if (settled_before(slot.order)) return;
    auto result = decode(slot.node);
    if (result) {
      field.value_ = std::move(*result);
    } else {
      fail(slot.order, std::move(result.error()));
    }
  }

  Node record_;
  std::string expected_;  // kept for the array form's length message
  bool deny_unknown_ = false;
  std::vector<std::string_view> names_;  // fields asked for, when unknown ones are refused
  std::optional<std::string_view> tag_name_;
  std::size_t fields_ = 0;        // fields asked for so far
  std::size_t next_element_ = 0;  // array form
  std::optional<Fault> fault_;
  std::optional<std::string> missing_;          // object form: first missing field
  std::optional<std::size_t> missing_element_;  // array form: first field without element
};

template <>
struct Decoder<bool> {
  static JsonResult<bool> decode(Node value) {
    if (value.kind() != Kind::Bool) return std::unexpected(value.invalid_type("a boolean"));
    return value.boolean();
  }
};

template <std::unsigned_integral T>
requires(!std::same_as<T, bool>) struct Decoder<T> {
  static JsonResult<T> decode(Node value) {
    return detail::map_result(
        detail::read_unsigned(value, std::numeric_limits<T>::max(), detail::integer_name<T>()),
        [](std::uint64_t n) { return static_cast<T>(n); });
  }
};

template <std::signed_integral T>
struct Decoder<T> {
  static JsonResult<T> decode(Node value) {
    return detail::map_result(
        detail::read_signed(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                            detail::integer_name<T>()),
        [](std::int64_t n) { return static_cast<T>(n); });
  }
};

template <std::floating_point T>
struct Decoder<T> {
  static JsonResult<T> decode(Node value) {
    return detail::map_result(detail::read_float(value, sizeof(T) == 4 ? "f32" : "f64"),
                              [](double n) { return static_cast<T>(n); });
  }
};

template <>
struct Decoder<std::string> {
  static JsonResult<std::string> decode(Node value) {
    return detail::map_result(value.string(), [](std::string_view s) { return std::string(s); });
  }
};

template <class T>
struct Decoder<std::optional<T>> {
  static JsonResult<std::optional<T>> decode(Node value) {
    if (value.is_null()) return std::optional<T>{};
    return detail::map_result(Decoder<T>::decode(value), detail::some<T>);
  }
};

template <class T>
struct Decoder<std::vector<T>> {
  static JsonResult<std::vector<T>> decode(Node value) {
    auto elements = value.array();
    if (!elements) return std::unexpected(std::move(elements.error()));
    std::vector<T> out;
    out.reserve(elements->size());
    for (const Node element : *elements) {
      auto item = Decoder<T>::decode(element);
      if (!item) return std::unexpected(std::move(item.error()));
      out.push_back(std::move(*item));
    }
    return out;
  }
};

// Of a key given twice the last value counts.
template <class T>
struct Decoder<std::map<std::string, T>> {
  static JsonResult<std::map<std::string, T>> decode(Node value) {
    if (value.kind() != Kind::Object) return std::unexpected(value.invalid_type("a map"));
    std::map<std::string, T> out;
    for (std::size_t i = 0; i < value.size(); ++i) {
      auto item = Decoder<T>::decode(value.value(i));
      if (!item) return std::unexpected(std::move(item.error()));
      out.insert_or_assign(std::string(value.key(i)), std::move(*item));
    }
    return out;
  }
};

template <>
struct Decoder<nlohmann::json> {
  static JsonResult<nlohmann::json> decode(Node value) { return value.to_json(); }
};

template <>
struct Decoder<nlohmann::ordered_json> {
  static JsonResult<nlohmann::ordered_json> decode(Node value) { return value.to_ordered_json(); }
};

template <TextEnum E>
struct Decoder<E> {
  static JsonResult<E> decode(Node value) {
    auto text = value.variant_text();
    if (!text) return std::unexpected(std::move(text.error()));
    if (const auto found = detail::enum_value<E>(*text)) return *found;
    return std::unexpected(value.unknown_variant(detail::enum_names<E>()));
  }
};

// Reads `text` with `reader` (Node -> JsonResult<T>). A wrong value is reported before
// characters that follow the value.
template <class Reader>
std::invoke_result_t<Reader&, Node> decode(std::string_view text, Reader&& reader) {
  auto parsed = detail::parse_text(text);
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  auto result = reader(parsed->document.root());
  if (result && parsed->trailing) return std::unexpected(std::move(*parsed->trailing));
  return result;
}

template <class T>
JsonResult<T> decode(std::string_view text) {
  return decode(text, &Decoder<T>::decode);
}

// Reads a value parsed elsewhere (a front-end call's arguments); messages carry no position.
template <class T, class Json>
JsonResult<T> decode_value(const Json& value) {
  const auto document = Document::from_value(value);
  return Decoder<T>::decode(document.root());
}

}  // namespace zolt::json
