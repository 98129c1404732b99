#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <zolt/core/json_reader.hpp>

namespace zolt::json {
namespace {

std::string_view plural(std::size_t count) { return count == 1 ? "" : "s"; }

}  // namespace

namespace detail {

JsonResult<std::uint64_t> read_unsigned(Node value, std::uint64_t max, std::string_view name) {
  switch (value.kind()) {
    case Kind::Unsigned:
      if (value.unsigned_value() <= max) return value.unsigned_value();
      return std::unexpected(value.invalid_value(name));
    case Kind::Signed:
      return std::unexpected(value.invalid_value(name));
    default:
      return std::unexpected(value.invalid_type(name));
  }
}

JsonResult<std::int64_t> read_signed(Node value, std::int64_t min, std::int64_t max,
                                     std::string_view name) {
  switch (value.kind()) {
    case Kind::Unsigned:
      if (value.unsigned_value() <= static_cast<std::uint64_t>(max)) {
        return static_cast<std::int64_t>(value.unsigned_value());
      }
      return std::unexpected(value.invalid_value(name));
    case Kind::Signed:
      if (value.signed_value() >= min && value.signed_value() <= max) return value.signed_value();
      return std::unexpected(value.invalid_value(name));
    default:
      return std::unexpected(value.invalid_type(name));
  }
}

JsonResult<double> read_float(Node value, std::string_view name) {
  switch (value.kind()) {
    case Kind::Unsigned:
      return static_cast<double>(value.unsigned_value());
    case Kind::Signed:
      return static_cast<double>(value.signed_value());
    case Kind::Float:
      return value.float_value();
    default:
      return std::unexpected(value.invalid_type(name));
  }
}

}  // namespace detail

ObjectReader::ObjectReader(Node record, std::string_view expected)
    : record_(record), expected_(record.kind() == Kind::Array ? expected : std::string_view{}) {}

ObjectReader& ObjectReader::deny_unknown() {
  assert(fields_ == 0 && "deny_unknown() comes before the fields");
  deny_unknown_ = true;
  return *this;
}

std::optional<ObjectReader::Slot> ObjectReader::take(std::string_view name) {
  ++fields_;
  if (is_array()) {
    if (next_element_ == record_.size()) return std::nullopt;
    const auto index = next_element_++;
    return Slot{index, record_.element(index)};
  }
  if (deny_unknown_) names_.push_back(name);
  const auto& members = record_.data_->members;
  std::optional<Slot> first;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].key != name) continue;
    if (first) {
      fail(i, record_.error_at(members[i].key_end, duplicate_field_message(name)));
      break;
    }
    first = Slot{i, record_.child(members[i].value)};
    // A parsed value holds each key once; only a text can repeat one.
    if (!record_.origin_->from_text) break;
  }
  return first;
}

void ObjectReader::missing(std::string_view name) {
  if (is_array()) {
    if (!missing_element_) missing_element_ = fields_ - 1;
  } else if (!missing_) {
    missing_ = std::string(name);
  }
}

void ObjectReader::fail(std::size_t order, JsonError error) {
  if (!fault_ || order < fault_->order) fault_ = Fault{order, std::move(error)};
}

bool ObjectReader::settled_before(std::size_t order) const {
  return (fault_ && fault_->order < order) || (missing_element_ && *missing_element_ < order);
}

JsonResult<ObjectReader::TagSlot> ObjectReader::find_tag(std::string_view name) {
  assert(!is_array() && "a tagged record is an object");
  tag_name_ = name;
  const auto& members = record_.data_->members;
  std::optional<TagSlot> found;
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].key != name) continue;
    if (found) {
      found->duplicate = record_.error_at(members[i].key_end, duplicate_field_message(name));
      break;
    }
    found = TagSlot{record_.child(members[i].value), std::nullopt};
  }
  if (!found) {
    return std::unexpected(record_.error_at(record_.data_->end, missing_field_message(name)));
  }
  return std::move(*found);
}

void ObjectReader::enter_tagged() {
  if (record_.in_tagged_) return;
  record_.in_tagged_ = true;
  record_.tagged_end_ = record_.data_->end;
}

std::optional<JsonError> ObjectReader::verdict() {
  if (is_array()) {
    if (missing_element_ && (!fault_ || *missing_element_ < fault_->order)) {
      const auto expected =
          fmt::format("{} with {} element{}", expected_, fields_, plural(fields_));
      return record_.error_at(record_.data_->end,
                              invalid_length_message(*missing_element_, expected));
    }
    if (fault_) return std::move(fault_->error);
    if (next_element_ < record_.size()) return too_many_elements();
    return std::nullopt;
  }
  if (deny_unknown_) {
    const auto& members = record_.data_->members;
    const auto end = fault_ ? fault_->order : members.size();
    for (std::size_t i = 0; i < end; ++i) {
      const std::string_view key = members[i].key;
      if (key == tag_name_ || std::ranges::find(names_, key) != names_.end()) continue;
      return record_.error_at(members[i].key_end, unknown_field_message(key, names_));
    }
  }
  if (fault_) return std::move(fault_->error);
  if (missing_) return record_.error_at(record_.data_->end, missing_field_message(*missing_));
  return std::nullopt;
}

// Elements beyond the record's fields. Read from text the reader expects the array to end
// there; a parsed value or a tagged record's content counts what it holds.
JsonError ObjectReader::too_many_elements() const {
  const auto count = record_.size();
  if (record_.in_tagged_) {
    const auto expected = fmt::format("{} element{} in sequence", fields_, plural(fields_));
    return record_.error_at(record_.data_->end, invalid_length_message(count, expected));
  }
  if (!record_.origin_->from_text) {
    return record_.error_at(0, invalid_length_message(count, "fewer elements in array"));
  }
  const auto& extra = record_.data_->items[next_element_];
  return record_.error_at(extra.begin + 1, "trailing characters");
}

}  // namespace zolt::json
