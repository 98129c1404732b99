// Cold start: from the process's first clock reading to the front end's first frame, as dovra
// itself measures it (cold_start_ms of its "UI ready" log line). Every run starts a fresh
// profile on a virtual display beside a throwaway Secret Service, so the figure includes
// creating and encrypting a new database.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr const char* kSession = R"sh(
"$DOVRA" > /dev/null 2>&1 &
first=$!
for _ in $(seq 600); do
  cat "$LOGS"/zolt.*.log 2>/dev/null | grep -q "UI ready" && break
  sleep 0.05
done
kill -TERM "$first"; wait "$first"
)sh";

std::optional<double> cold_start_ms(const fs::path& logs) {
  const std::string key = "cold_start_ms=";
  for (const auto& entry : fs::directory_iterator(logs)) {
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      auto at = line.find(key);
      if (line.find("UI ready") != std::string::npos && at != std::string::npos) {
        return std::stod(line.substr(at + key.size()));
      }
    }
  }
  return std::nullopt;
}

std::optional<double> one_cold_start() {
  std::string pattern = (fs::temp_directory_path() / "zolt-cold-start-XXXXXX").string();
  const fs::path home = mkdtemp(pattern.data());
  std::ofstream(home / "session.sh") << kSession;
  const fs::path logs = home / "state/com.velmora.zolt/logs";
  fs::create_directories(home / "run");
  fs::permissions(home / "run", fs::perms::owner_all);
  const std::string command = "env HOME='" + home.string() + "' XDG_DATA_HOME='" +
                              (home / "data").string() + "' XDG_RUNTIME_DIR='" +
                              (home / "run").string() + "' XDG_STATE_HOME='" +
                              (home / "state").string() + "' XDG_CONFIG_HOME='" +
                              (home / "config").string() + "' XDG_CACHE_HOME='" +
                              (home / "cache").string() + "' DOVRA=" DOVRA_BINARY " LOGS='" +
                              logs.string() + "' " ZOLT_WITH_KEYRING " xvfb-run -a sh '" +
                              (home / "session.sh").string() + "' > /dev/null 2>&1";
  std::optional<double> measured;
  if (std::system(command.c_str()) == 0 && fs::is_directory(logs)) measured = cold_start_ms(logs);
  fs::remove_all(home);
  return measured;
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto measured = one_cold_start();
    if (!measured) {
      state.SkipWithError("dovra did not report ready");
      return;
    }
    state.SetIterationTime(*measured / 1000.0);
  }
}
BENCHMARK(BM_ColdStartToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
