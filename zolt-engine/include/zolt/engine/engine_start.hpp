#pragma once
// Bringing a freshly built engine in line with the store before its tasks start, so that trading
// resumes where it stopped.
#include <zolt/core/task.hpp>
#include <zolt/engine/engine_hooks.hpp>
#include <zolt/engine/trader.hpp>

namespace zolt::engine {

// In this order: installs the stored strategies, seeds the built-in holidays and loads the
// calendar's holiday set, rolls the day, loads the open positions, tracks again the exit orders
// of today still working, registers the broker stop-losses in doubt, loads the parked legs
// (`load_parked_legs`, which never fails) and re-arms today's kills. Stops at the first failure
// ("internal error: ..."); what was done before stays done.
Task<TextResult> engine_start(TraderPtr trader);

}  // namespace zolt::engine
