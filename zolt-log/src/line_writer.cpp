#include "line_writer.hpp"

#include <fmt/format.h>
#include <pthread.h>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <vector>

namespace zolt::log {

struct QueuedLine {
  std::string text;
  std::chrono::sys_days day;
  bool stop = false;  // the stop request: everything before it is written, then the thread ends
};

struct LineWriter::State {
  explicit State(DailyFile daily_file) : file(std::move(daily_file)) {}

  std::mutex mutex;
  std::condition_variable lines_waiting;
  std::condition_variable room_made;
  std::condition_variable thread_done;
  std::vector<QueuedLine> queue;
  // Lines the writer took but has not written yet: they count against the capacity too, so at
  // most kLogQueueCapacity lines ever wait.
  std::size_t in_hand = 0;
  bool closed = false;  // a stop was requested: nothing more is accepted
  bool done = false;
  DailyFile file;  // the writer thread's alone
};

namespace {

// Lines are handed to the file in writes of about this size.
constexpr std::size_t kWriteBytes = 64 * 1024;
// Once woken, the writer lets lines gather for a moment (or until this many wait) instead of being
// woken for every line: emitting threads then rarely pay for a wake-up.
constexpr auto kGatherTime = std::chrono::milliseconds(5);
constexpr std::size_t kGatherLines = 4096;

bool has_room(const LineWriter::State& state) {
  return state.queue.size() + state.in_hand < kLogQueueCapacity;
}

void write_lines(LineWriter::State& state) {
  std::vector<QueuedLine> batch;
  std::string buffer;
  while (true) {
    batch.clear();
    {
      std::unique_lock lock(state.mutex);
      state.in_hand = 0;
      state.room_made.notify_all();
      state.lines_waiting.wait(lock, [&] { return !state.queue.empty(); });
      state.lines_waiting.wait_for(
          lock, kGatherTime, [&] { return state.closed || state.queue.size() >= kGatherLines; });
      batch.swap(state.queue);
      state.in_hand = batch.size();
    }
    // Consecutive lines of one day go out together.
    std::chrono::sys_days buffer_day{};
    const auto flush = [&] {
      if (!buffer.empty()) state.file.write(buffer_day, buffer);
      buffer.clear();
    };
    for (QueuedLine& line : batch) {
      if (line.stop) {
        flush();
        {
          std::lock_guard lock(state.mutex);
          state.done = true;
        }
        state.thread_done.notify_all();
        return;
      }
      if (line.day != buffer_day || buffer.size() >= kWriteBytes) flush();
      buffer_day = line.day;
      buffer += line.text;
    }
    flush();
  }
}

}  // namespace

std::expected<std::unique_ptr<LineWriter>, std::string> LineWriter::start(DailyFile file) {
  auto writer =
      std::unique_ptr<LineWriter>(new LineWriter(std::make_shared<State>(std::move(file))));
  try {
    writer->thread_ = std::thread([state = writer->state_] {
      pthread_setname_np(pthread_self(), "zolt-log");
      write_lines(*state);
    });
  } catch (const std::system_error& error) {
    return std::unexpected(fmt::format("could not start the log writer: {}", error.what()));
  }
  return writer;
}

LineWriter::LineWriter(std::shared_ptr<State> state) : state_(std::move(state)) {}

LineWriter::~LineWriter() { stop(); }

bool LineWriter::push(std::string line, std::chrono::sys_days day) {
  bool wake = false;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->closed || !has_room(*state_)) return false;
    wake = state_->queue.empty() || state_->queue.size() + 1 == kGatherLines;
    state_->queue.push_back({std::move(line), day});
  }
  // The writer sleeps on an empty queue, or while lines gather.
  if (wake) state_->lines_waiting.notify_one();
  return true;
}

void LineWriter::stop() {
  if (!thread_.joinable()) return;
  std::unique_lock lock(state_->mutex);
  state_->closed = true;
  if (state_->room_made.wait_for(lock, std::chrono::milliseconds(100),
                                 [&] { return has_room(*state_); })) {
    state_->queue.push_back({{}, {}, true});
    state_->lines_waiting.notify_one();
  }
  const bool finished =
      state_->thread_done.wait_for(lock, std::chrono::seconds(1), [&] { return state_->done; });
  lock.unlock();
  // A thread stuck on the disk is left behind with its own share of the state.
  if (finished) {
    thread_.join();
  } else {
    thread_.detach();
  }
}

}  // namespace zolt::log
