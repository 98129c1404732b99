// Lines per second through the logging pipeline: filter, format, redaction (registered secrets
// and both patterns) and the queue to the writer thread. A line the writer cannot keep up with is
// dropped by design; the "written" counter says how many reached the file.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <zolt/log/pipeline.hpp>
#include <zolt/log/redact.hpp>

namespace {

namespace log = zolt::log;

class LogFolder {
 public:
  LogFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zolt-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~LogFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

  std::int64_t lines_written() const {
    std::int64_t lines = 0;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      std::ifstream in(entry.path());
      for (std::string line; std::getline(in, line);) ++lines;
    }
    return lines;
  }

 private:
  std::filesystem::path path_;
};

void register_secrets() {
  for (int i = 0; i < 20; ++i)
    log::redact_register_secret(fmt::format("secret-token-{:04}-xyz", i));
}

void BM_LogLinesRedacted(benchmark::State& state) {
  register_secrets();
  LogFolder folder;
  std::int64_t emitted = 0;
  {
    auto guard = log::start_logging(folder.path(), log::Filter::defaults());
    log::Pipeline& pipeline = guard->pipeline();
    const std::string account = "ACC-42";
    for (auto _ : state) {
      pipeline.event(log::Level::Info, "zolt_engine::trader", "order placed",
                     log::kv("account", account), log::kv("qty", 75), log::kv("price", 101.25),
                     log::kv("detail", "token=abc123 sent with secret-token-0007-xyz"));
      ++emitted;
    }
  }
  state.SetItemsProcessed(emitted);
  state.counters["written"] = static_cast<double>(folder.lines_written());
}
BENCHMARK(BM_LogLinesRedacted)->UseRealTime();

void BM_LogLineFilteredOut(benchmark::State& state) {
  LogFolder folder;
  auto guard = log::start_logging(folder.path(), log::Filter::defaults());
  log::Pipeline& pipeline = guard->pipeline();
  const std::string account = "ACC-42";
  for (auto _ : state) {
    pipeline.event(log::Level::Trace, "zolt_engine::trader", "tick", log::kv("account", account),
                   log::kv("qty", 75));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogLineFilteredOut);

}  // namespace
