#include <chrono>
#include <zolt/engine/order_tag.hpp>

namespace zolt::engine {
namespace {

constexpr std::uint64_t kSequenceSpan = 46656;         // 36^3
constexpr std::int64_t kTagEpochSeconds = 1767225600;  // 2026-01-01T00:00:00Z
constexpr std::string_view kBase36 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

std::string make_order_tag(UtcTime now, std::uint64_t sequence) {
  const auto seconds =
      std::chrono::floor<std::chrono::seconds>(now).time_since_epoch().count() - kTagEpochSeconds;
  std::uint64_t value =
      static_cast<std::uint64_t>(std::max<std::int64_t>(seconds, 0)) * kSequenceSpan +
      sequence % kSequenceSpan;
  std::string tag(1 + kOrderTagDigits, '0');
  tag[0] = kOrderTagPrefix;
  for (std::size_t i = kOrderTagDigits; i > 0; --i) {
    tag[i] = kBase36[value % 36];
    value /= 36;
  }
  return tag;
}

bool is_engine_order_tag(std::string_view tag) {
  return !tag.empty() && tag.front() == kOrderTagPrefix;
}

bool is_engine_order_tag(const std::optional<std::string>& tag) {
  return tag && is_engine_order_tag(std::string_view(*tag));
}

}  // namespace zolt::engine
