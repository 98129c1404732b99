#pragma once
// The bounded queue of finished lines and the one thread that appends them to the daily file.
// Emitting threads never wait: when the queue is full the new line is dropped.
#include <chrono>
#include <expected>
#include <memory>
#include <string>
#include <thread>
#include <zolt/log/pipeline.hpp>

#include "daily_file.hpp"

namespace zolt::log {

class LineWriter {
 public:
  // Starts the writer thread; the error says why it could not start.
  static std::expected<std::unique_ptr<LineWriter>, std::string> start(DailyFile file);
  ~LineWriter();

  // Queues one line stamped on `day`; false when it was dropped (queue full, or stopped).
  bool push(std::string line, std::chrono::sys_days day);

  // Queues a stop request (waiting at most 100 ms for room), then waits at most 1 s for the
  // thread to write everything queued before it. From then on lines are dropped. Idempotent.
  void stop();

  struct State;

 private:
  explicit LineWriter(std::shared_ptr<State> state);
  std::shared_ptr<State> state_;  // shared with the thread, which may outlive a timed-out stop
  std::thread thread_;
};

}  // namespace zolt::log
