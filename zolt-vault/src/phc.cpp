#include "phc.hpp"

#include <charconv>

#include "unpadded_decode.hpp"

namespace zolt::vault {
namespace {

constexpr std::uint32_t kMaxLanes = 0xFFFFFF;

std::optional<std::uint32_t> decode_decimal(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Splits off the next "$"-separated field; nothing when no field is left.
std::optional<std::string_view> next_field(std::string_view& rest) {
  if (rest.empty() || rest.front() != '$') return std::nullopt;
  rest.remove_prefix(1);
  const auto end = rest.find('$');
  const std::string_view field = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  return field;
}

std::optional<argon2_type> variant(std::string_view id) {
  if (id == "argon2d") return Argon2_d;
  if (id == "argon2i") return Argon2_i;
  if (id == "argon2id") return Argon2_id;
  return std::nullopt;
}

bool read_parameters(std::string_view list, PhcArgon2& phc) {
  bool seen_m = false, seen_t = false, seen_p = false, seen_keyid = false, seen_data = false;
  while (true) {
    const auto comma = list.find(',');
    const std::string_view item = list.substr(0, comma);
    const auto equals = item.find('=');
    if (equals == std::string_view::npos) return false;
    const std::string_view name = item.substr(0, equals);
    const std::string_view value = item.substr(equals + 1);
    const auto read_number = [&](bool& seen, std::uint32_t& into) {
      const auto number = decode_decimal(value);
      if (seen || !number) return false;
      seen = true;
      into = *number;
      return true;
    };
    const auto read_bytes = [&](bool& seen, std::vector<unsigned char>& into, std::size_t max) {
      auto bytes = decode_unpadded(value, kBase64Alphabet);
      if (seen || !bytes || bytes->size() > max) return false;
      seen = true;
      into = std::move(*bytes);
      return true;
    };
    bool ok = false;
    if (name == "m") ok = read_number(seen_m, phc.memory_kib);
    if (name == "t") ok = read_number(seen_t, phc.passes);
    if (name == "p") ok = read_number(seen_p, phc.lanes);
    if (name == "keyid") ok = read_bytes(seen_keyid, phc.keyid, 8);
    if (name == "data") ok = read_bytes(seen_data, phc.data, 32);
    if (!ok) return false;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return seen_m && seen_t && seen_p && phc.lanes >= 1 && phc.lanes <= kMaxLanes;
}

}  // namespace

std::optional<PhcArgon2> parse_argon2_phc(std::string_view text) {
  PhcArgon2 phc{};
  const auto id = next_field(text);
  const auto type = id ? variant(*id) : std::nullopt;
  if (!type) return std::nullopt;
  phc.type = *type;
  phc.version = ARGON2_VERSION_13;
  auto field = next_field(text);
  if (field && field->starts_with("v=")) {
    const auto version = decode_decimal(field->substr(2));
    if (!version || (*version != ARGON2_VERSION_10 && *version != ARGON2_VERSION_13)) {
      return std::nullopt;
    }
    phc.version = *version;
    field = next_field(text);
  }
  if (!field || !read_parameters(*field, phc)) return std::nullopt;
  const auto salt = next_field(text);
  const auto hash = next_field(text);
  if (!salt || !hash || !text.empty()) return std::nullopt;
  auto salt_bytes = decode_unpadded(*salt, kBase64Alphabet);
  auto hash_bytes = decode_unpadded(*hash, kBase64Alphabet);
  if (!salt_bytes || salt_bytes->empty() || !hash_bytes || hash_bytes->size() < 10 ||
      hash_bytes->size() > 64) {
    return std::nullopt;
  }
  phc.salt = std::move(*salt_bytes);
  phc.hash = std::move(*hash_bytes);
  return phc;
}

}  // namespace zolt::vault
