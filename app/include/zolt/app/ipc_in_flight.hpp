#pragma once
// The calls being dispatched right now, each with the moment its dispatch began, shared by the
// lock guard (which adds and removes them) and the watchdog (which reports the slow ones).
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <zolt/app/ipc_timing.hpp>
#include <zolt/core/clock.hpp>

namespace zolt::app {

struct CallRecord {
  std::string command;
  SteadyTime started;
  // How far the watchdog has reported: 0 nothing, 1 the 2-second notice, 2 the 10-second one.
  std::uint8_t reported = 0;
};

class InFlightCalls {
 public:
  // Takes the next call id (ids are never reused) and stores the call under it.
  std::uint64_t begin(std::string command, SteadyTime started);

  // Removes the call and gives its record, or none when there is no such call.
  std::optional<CallRecord> finish(std::uint64_t id);

  // One pass of the watchdog at `now`: each call reports once in its 2-to-10-second span and once
  // from 10 s on; one first seen at 10 s or later reports only the latter. `log` runs under the
  // table's lock, so a call that starts or ends meanwhile waits for the pass.
  void watch(SteadyTime now, const TimingLog& log);

  std::size_t size() const;

 private:
  std::atomic<std::uint64_t> next_call_id_{0};
  mutable std::mutex mutex_;
  std::map<std::uint64_t, CallRecord> calls_;
};

}  // namespace zolt::app
