#pragma once
// One closing price per trading day, as daily history answers it.
#include <chrono>
#include <zolt/core/decimal.hpp>

namespace zolt::broker {

struct DailyClose {
  std::chrono::year_month_day date{};  // IST trading date
  Decimal close;

  friend bool operator==(const DailyClose&, const DailyClose&) = default;
};

}  // namespace zolt::broker
