#pragma once
// The sandbox account of paper mode and what the paper book leaves of it.
#include <zolt/core/decimal.hpp>

namespace zolt::paper {

// Only `capital` ever changes; the three percentages are fixed rules of thumb.
struct PaperAccount {
  Decimal capital{10'000'000};  // rupees
  Decimal cash_margin_pct{20};  // an intraday (MIS) cash-segment exposure
  Decimal fno_margin_pct{15};   // a future, or a sold option, outside MCX
  Decimal mcx_margin_pct{10};   // an MCX future or sold option

  friend bool operator==(const PaperAccount&, const PaperAccount&) = default;
};

struct PaperFunds {
  Decimal capital;
  Decimal realised;   // of every paper position, flat ones included
  Decimal used;       // margin blocked by the positions and working orders
  Decimal available;  // capital + realised - used; may be negative

  friend bool operator==(const PaperFunds&, const PaperFunds&) = default;
};

}  // namespace zolt::paper
