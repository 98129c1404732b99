#include <atomic>
#include <mutex>
#include <zolt/core/clock.hpp>
#include <zolt/log/pipeline.hpp>
#include <zolt/log/redact.hpp>
#include <zolt/log/span.hpp>
#include <zolt/core/utf8.hpp>

#include "daily_file.hpp"
#include "line_writer.hpp"

namespace zolt::log {
namespace {

std::atomic<Pipeline*> g_installed{nullptr};
// Never destroyed: threads may still emit while the process exits.
std::shared_ptr<Pipeline>* g_installed_owner = nullptr;

LogTime now(const Clock* clock) {
  if (clock != nullptr) return clock->now();
  return std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
}

// YYYY-MM-DDTHH:MM:SS.ffffffZ, or "<unknown time>" outside four-digit years.
void append_time(fmt::memory_buffer& out, LogTime at) {
  const auto day = std::chrono::floor<std::chrono::days>(at);
  const std::chrono::year_month_day date(day);
  const int year = static_cast<int>(date.year());
  if (year < 0 || year > 9999) {
    out.append(std::string_view("<unknown time>"));
    return;
  }
  const std::chrono::hh_mm_ss time(at - day);
  fmt::format_to(std::back_inserter(out), "{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:06}Z", year,
                 static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                 time.hours().count(), time.minutes().count(), time.seconds().count(),
                 time.subseconds().count());
}

std::expected<std::shared_ptr<Pipeline>, std::string> start_pipeline(
    const std::filesystem::path& folder, Filter filter, const Clock* clock) {
  const auto today = std::chrono::floor<std::chrono::days>(now(clock));
  auto file = DailyFile::open(folder, today);
  if (!file) return std::unexpected(fmt::format("{}: {}", kLogFolderUnwritable, file.error()));
  auto writer = LineWriter::start(std::move(*file));
  if (!writer) return std::unexpected(writer.error());
  return std::make_shared<Pipeline>(std::move(filter), clock, std::move(*writer));
}

}  // namespace

Pipeline::Pipeline(Filter filter, const Clock* clock, std::unique_ptr<LineWriter> writer)
    : filter_(std::move(filter)), clock_(clock), writer_(std::move(writer)) {}

Pipeline::~Pipeline() = default;

LogTime Pipeline::begin_line(fmt::memory_buffer& line, Level level, std::string_view target,
                             std::string_view message) const {
  const LogTime at = now(clock_);
  append_time(line, at);
  line.push_back(' ');
  line.append(level_column(level));
  line.push_back(' ');
  Span::append_open_spans(line);
  line.append(target);
  line.append(std::string_view(": "));
  line.append(message);
  return at;
}

void Pipeline::finish_line(fmt::memory_buffer& line, LogTime at) {
  line.push_back('\n');
  std::string text = redact_text(to_valid_utf8(std::string(line.data(), line.size())));
  writer_->push(std::move(text), std::chrono::floor<std::chrono::days>(at));
}

void Pipeline::stop_writer() { writer_->stop(); }

LogGuard::~LogGuard() {
  if (pipeline_) pipeline_->stop_writer();
}

std::expected<LogGuard, std::string> start_logging(const std::filesystem::path& folder,
                                                   Filter filter, const Clock* clock) {
  auto pipeline = start_pipeline(folder, std::move(filter), clock);
  if (!pipeline) return std::unexpected(pipeline.error());
  return LogGuard(std::move(*pipeline));
}

std::expected<LogGuard, std::string> init_logging(const std::filesystem::path& folder) {
  static std::mutex installing;
  std::lock_guard lock(installing);
  if (g_installed.load() != nullptr) return std::unexpected(std::string(kAlreadyInstalled));
  auto pipeline = start_pipeline(folder, Filter::from_environment(), nullptr);
  if (!pipeline) return std::unexpected(pipeline.error());
  g_installed_owner = new std::shared_ptr<Pipeline>(*pipeline);
  g_installed.store(g_installed_owner->get(), std::memory_order_release);
  return LogGuard(std::move(*pipeline));
}

Pipeline* installed_pipeline() { return g_installed.load(std::memory_order_acquire); }

}  // namespace zolt::log
