#pragma once
// Imported SPAN risk parameters as the paper broker uses them. The import builds the concrete
// data and hands a shared handle to the broker; the handle is read-only and used from any thread.
#include <cstdint>
#include <optional>
#include <vector>
#include <zolt/broker/instrument.hpp>
#include <zolt/core/decimal.hpp>

namespace zolt::paper {

struct SpanLeg {
  broker::Instrument instrument;
  std::int64_t net_quantity = 0;  // units; positive long, negative short
};

class SpanRiskData {
 public:
  virtual ~SpanRiskData() = default;
  // The SPAN margin of the whole list together, or none when the loaded file cannot price it.
  virtual std::optional<Decimal> portfolio_margin(const std::vector<SpanLeg>& legs) const = 0;
};

}  // namespace zolt::paper
