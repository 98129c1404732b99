#pragma once
// The logging pipeline: records pass the filter, become one line each (time, level, spans,
// target, message, fields), are redacted and queued for the writer thread, which appends them
// to the day's file in the log folder. Emitting never waits for the disk; a record the filter
// rejects costs only the filter decision.
#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <zolt/log/field.hpp>
#include <zolt/log/filter.hpp>
#include <zolt/log/level.hpp>

namespace zolt {
class Clock;
}

namespace zolt::log {

inline constexpr std::string_view kLogFolderUnwritable = "log directory is writable";
inline constexpr std::string_view kAlreadyInstalled = "failed to set global default subscriber";
// Lines waiting for the writer; when it is full, new lines are dropped.
inline constexpr std::size_t kLogQueueCapacity = 128'000;

using LogTime = std::chrono::sys_time<std::chrono::microseconds>;

class LineWriter;

class Pipeline {
 public:
  // `clock` stamps the lines and so dates the files; nullptr is the system clock, read to the
  // microsecond.
  Pipeline(Filter filter, const Clock* clock, std::unique_ptr<LineWriter> writer);
  ~Pipeline();

  bool enabled(Level level, std::string_view target) const {
    return filter_.enabled(level, target);
  }
  // The most verbose level any target lets through: where bridged libraries may cut off early.
  std::optional<Level> max_level() const { return filter_.max_level(); }

  template <class... T>
  void event(Level level, std::string_view target, std::string_view message,
             const Field<T>&... fields) {
    if (!enabled(level, target)) return;
    fmt::memory_buffer line;
    const LogTime at = begin_line(line, level, target, message);
    detail::append_fields(line, fields...);
    finish_line(line, at);
  }

  // Stops the writer thread (see LogGuard); later records are dropped.
  void stop_writer();

 private:
  LogTime begin_line(fmt::memory_buffer& line, Level level, std::string_view target,
                     std::string_view message) const;
  void finish_line(fmt::memory_buffer& line, LogTime at);

  const Filter filter_;
  const Clock* const clock_;
  const std::unique_ptr<LineWriter> writer_;
};

// Keeps the writer thread running. Releasing it queues a stop request (waiting at most 100 ms for
// room) and waits at most 1 s for the lines queued before it to reach the file.
class LogGuard {
 public:
  explicit LogGuard(std::shared_ptr<Pipeline> pipeline) : pipeline_(std::move(pipeline)) {}
  LogGuard(LogGuard&&) noexcept = default;
  LogGuard& operator=(LogGuard&&) noexcept = default;
  ~LogGuard();

  Pipeline& pipeline() const { return *pipeline_; }

 private:
  std::shared_ptr<Pipeline> pipeline_;
};

// A pipeline of its own (not the process-wide one): prunes the folder, opens today's file and
// starts the writer thread. Errors begin with kLogFolderUnwritable.
std::expected<LogGuard, std::string> start_logging(const std::filesystem::path& folder,
                                                   Filter filter, const Clock* clock = nullptr);

// Starts the process-wide pipeline with the filter of ZOLT_LOG and the system clock, once per
// process; a second call fails with kAlreadyInstalled.
std::expected<LogGuard, std::string> init_logging(const std::filesystem::path& folder);

// The process-wide pipeline, or nullptr before init_logging (records are then written nowhere).
Pipeline* installed_pipeline();

}  // namespace zolt::log
