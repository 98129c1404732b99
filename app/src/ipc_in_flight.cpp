#include <chrono>
#include <utility>
#include <zolt/app/ipc_in_flight.hpp>

namespace zolt::app {

std::uint64_t InFlightCalls::begin(std::string command, SteadyTime started) {
  const std::uint64_t id = next_call_id_.fetch_add(1);
  std::lock_guard lock(mutex_);
  calls_.emplace(id, CallRecord{std::move(command), started});
  return id;
}

std::optional<CallRecord> InFlightCalls::finish(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  auto node = calls_.extract(id);
  if (node.empty()) return std::nullopt;
  return std::move(node.mapped());
}

void InFlightCalls::watch(SteadyTime now, const TimingLog& log) {
  std::lock_guard lock(mutex_);
  for (auto& [id, call] : calls_) {
    const auto secs = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(elapsed_between(call.started, now))
            .count());
    if (secs >= 10 && call.reported < 2) {
      call.reported = 2;
      log({log::Level::Warn, kRunningAfter10s, call.command, "secs", secs});
    } else if (secs >= 2 && secs < 10 && call.reported == 0) {
      call.reported = 1;
      log({log::Level::Info, kRunningAfter2s, call.command, "secs", secs});
    }
  }
}

std::size_t InFlightCalls::size() const {
  std::lock_guard lock(mutex_);
  return calls_.size();
}

}  // namespace zolt::app
