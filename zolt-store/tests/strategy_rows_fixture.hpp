#pragma once
// Sample strategies to keep in a test's store.
#include <string>
#include <utility>
#include <zolt/core/decimal.hpp>
#include <zolt/strategy/strategy.hpp>

#include "rows_fixture.hpp"

namespace zolt::store::testing {

// A strategy with a little of everything set, its times on whole milliseconds.
inline strategy::Strategy sample_strategy(std::string id, std::string name) {
  strategy::Strategy s;
  s.webhook_id = "wh_" + id;
  s.id = std::move(id);
  s.name = std::move(name);
  s.enabled = true;
  s.mode = TradingMode::Live;
  s.config.product = Product::Nrml;
  s.config.lots = 2;
  s.config.exit_time = strategy::TimeOfDay::from_hms(15, 10, 0);
  s.config.max_daily_loss = *Decimal::parse("1500.50");
  s.config.stop_loss = strategy::ExitLevel{strategy::ExitUnit::Percent, *Decimal::parse("1.50")};
  s.config.advanced.max_reentries = 3;
  s.config.advanced.symbol = "NIFTY";
  s.created_at = kTestNow;
  s.updated_at = kTestNow + Milliseconds(250);
  return s;
}

}  // namespace zolt::store::testing
