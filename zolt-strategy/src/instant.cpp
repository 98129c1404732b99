#include <span>
#include <zolt/core/rfc3339.hpp>
#include <zolt/strategy/instant.hpp>
#include <zolt/strategy/time_of_day.hpp>

#include "time_scanner.hpp"

namespace zolt::strategy {
namespace {

// A run of fixed-width numbers, each followed by its separator ('\0' for none).
struct Field {
  std::size_t digits;
  char then;
};
constexpr Field kDate[] = {{4, '-'}, {2, '-'}, {2, '\0'}};
constexpr Field kTime[] = {{2, ':'}, {2, ':'}, {2, '\0'}};
constexpr Field kOffset[] = {{2, ':'}, {2, '\0'}};

detail::Scanned<void> scan_fields(detail::TimeScanner& scan, std::span<const Field> fields) {
  for (const auto& field : fields) {
    if (auto n = scan.number(field.digits, field.digits); !n) return std::unexpected(n.error());
    if (field.then == '\0') continue;
    if (auto separator = scan.expect(field.then); !separator) return separator;
  }
  return {};
}

// Checks the text's shape field by field, so that a fault is named where it stands.
detail::Scanned<void> scan_rfc3339(std::string_view text) {
  detail::TimeScanner scan(text);
  if (auto date = scan_fields(scan, kDate); !date) return date;
  if (!scan.accept('T') && !scan.accept('t') && !scan.accept(' ')) return scan.expect('T');
  if (auto time = scan_fields(scan, kTime); !time) return time;
  if (scan.accept('.')) {
    if (auto fraction = scan.fraction(); !fraction) return std::unexpected(fraction.error());
  }
  if (!scan.accept('Z') && !scan.accept('z')) {
    if (!scan.accept('+') && !scan.accept('-')) return scan.expect('Z');
    if (auto offset = scan_fields(scan, kOffset); !offset) return offset;
  }
  return scan.finish();
}

}  // namespace

std::expected<UtcTime, std::string_view> parse_instant(std::string_view text) {
  if (auto shape = scan_rfc3339(text); !shape) return std::unexpected(shape.error());
  // The shape is right, so only an impossible date or time is left to refuse.
  if (auto instant = parse_rfc3339(text)) return *instant;
  return std::unexpected(kTimeOutOfRange);
}

std::string instant_text(UtcTime instant) { return format_rfc3339(instant); }

json::JsonResult<UtcTime> read_instant(json::Node value) {
  return detail::read_time_text(value, parse_instant);
}

}  // namespace zolt::strategy
