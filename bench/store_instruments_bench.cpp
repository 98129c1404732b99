// A broker's instrument master at its real size: loading 150,000 contracts in one transaction,
// and the symbol search over them (ranked, limited to 50 rows), with the access path the engine
// chose for the search's condition as each search's label.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <array>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>
#include <zolt/store/instrument_rows.hpp>
#include <zolt/store/instruments.hpp>
#include <zolt/store/store.hpp>

namespace {

namespace store = zolt::store;
using zolt::Decimal;
using zolt::Exchange;
using zolt::InstrumentKind;
using Day = std::chrono::year_month_day;

constexpr std::size_t kMasterSize = 150'000;
constexpr const char* kKey = "5e0c2a7f9b1d3e6a8c4f0b2d7e9a1c3f5b8d0e2a4c6f8b1d3e5a7c9f0b2d4e6a";
constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

zolt::broker::Instrument contract(Exchange exchange, std::string symbol, std::string name,
                                  InstrumentKind kind, std::optional<Day> expiry,
                                  std::optional<int> strike, std::uint32_t token) {
  zolt::broker::Instrument made;
  made.key = {exchange, std::move(symbol)};
  made.broker_token = token;
  made.name = std::move(name);
  made.kind = kind;
  made.expiry = expiry;
  if (strike) made.strike = Decimal(*strike);
  made.lot_size = kind == InstrumentKind::Eq ? 1 : 75;
  made.tick_size = *Decimal::parse("0.05");
  return made;
}

// 200 underlyings with 3 futures and 4 expiries of 90 strikes of calls and puts each, and
// equities for the rest: about the shape of a large Indian broker's master.
std::vector<zolt::broker::Instrument> master() {
  std::vector<zolt::broker::Instrument> all;
  all.reserve(kMasterSize);
  std::vector<std::string> underlyings = {"NIFTY", "BANKNIFTY", "RELIANCE", "INFY", "TCS"};
  while (underlyings.size() < 200)
    underlyings.push_back(fmt::format("UND{:03}", underlyings.size()));
  std::uint32_t token = 1;
  for (const auto& name : underlyings) {
    for (unsigned month = 1; month <= 4; ++month) {
      const Day expiry{std::chrono::year{2025}, std::chrono::month{month}, std::chrono::day{27}};
      const std::string prefix = fmt::format("{}25{}", name, kMonths[month - 1]);
      if (month <= 3) {
        all.push_back(contract(Exchange::NFO, prefix + "FUT", name, InstrumentKind::Fut, expiry,
                               std::nullopt, token++));
      }
      for (int step = 0; step < 90; ++step) {
        const int strike = 20000 + step * 100;
        for (const auto kind : {InstrumentKind::Ce, InstrumentKind::Pe}) {
          all.push_back(contract(
              Exchange::NFO,
              fmt::format("{}{}{}", prefix, strike, kind == InstrumentKind::Ce ? "CE" : "PE"), name,
              kind, expiry, strike, token++));
        }
      }
    }
  }
  for (std::size_t n = 0; all.size() < kMasterSize; ++n) {
    const auto symbol = n < 5 ? std::string(underlyings[n]) : fmt::format("STOCK{:05}", n);
    all.push_back(contract(Exchange::NSE, symbol, symbol + " LIMITED", InstrumentKind::Eq,
                           std::nullopt, std::nullopt, token++));
  }
  return all;
}

// Runs `body` on a freshly opened, encrypted and migrated store in a folder of its own.
template <class Body>
void with_store(Body body) {
  const auto folder =
      std::filesystem::temp_directory_path() / fmt::format("zolt-instruments-bench-{}", getpid());
  std::filesystem::create_directories(folder);
  boost::asio::io_context io;
  auto session = [](std::filesystem::path path, Body run) -> zolt::Task<void> {
    auto opened = co_await store::open_store(path, zolt::Secret(std::string(kKey)));
    if (!opened) throw std::runtime_error(opened.error().text());
    co_await run(*opened);
    co_await store::store_close(*opened);
  };
  boost::asio::co_spawn(io, session(folder / "zolt.db", std::move(body)), boost::asio::detached);
  io.run();
  std::filesystem::remove_all(folder);
}

constexpr Day kRefreshed{std::chrono::year{2025}, std::chrono::January, std::chrono::day{2}};

void BM_ReplaceInstrumentMaster(benchmark::State& state) {
  const auto instruments = master();
  with_store([&](store::Store opened) -> zolt::Task<void> {
    for (auto _ : state) {
      auto replaced = co_await store::replace_instruments(opened, "kite", instruments, kRefreshed);
      if (!replaced) state.SkipWithError(replaced.error().text().c_str());
    }
  });
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kMasterSize));
}
BENCHMARK(BM_ReplaceInstrumentMaster)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The access path of the search's condition for this query, as EXPLAIN QUERY PLAN names it.
zolt::Task<std::string> plan_of(store::Store opened, std::string query) {
  auto explain = [query](store::sql::Connection& connection) -> store::sql::SqlResult<std::string> {
    const auto condition = store::instrument_search_condition("kite", query);
    auto statement = connection.prepare(fmt::format(
        "EXPLAIN QUERY PLAN SELECT exchange FROM instrument WHERE {}", condition.sql));
    if (!statement) return std::unexpected(statement.error());
    int index = 0;
    for (const auto& text : condition.binds) {
      if (auto bound = statement->bind(++index, text); !bound) return std::unexpected(bound.error());
    }
    std::string plan;
    for (;;) {
      auto more = statement->step();
      if (!more) return std::unexpected(more.error());
      if (!*more) return plan;
      plan += (plan.empty() ? "" : "; ") + statement->row().get<std::string>("detail");
    }
  };
  auto plan = co_await opened.pool().run(std::move(explain));
  co_return plan ? *plan : plan.error().text();
}

void BM_SearchInstruments(benchmark::State& state, const char* query) {
  const auto instruments = master();
  with_store([&](store::Store opened) -> zolt::Task<void> {
    auto loaded = co_await store::replace_instruments(opened, "kite", instruments, kRefreshed);
    if (!loaded) state.SkipWithError(loaded.error().text().c_str());
    std::size_t rows = 0;
    for (auto _ : state) {
      auto found = co_await store::search_instrument_table(opened, "kite", query, std::nullopt, 50);
      if (!found) state.SkipWithError(found.error().text().c_str());
      rows = found ? found->size() : 0;
    }
    state.counters["rows"] = static_cast<double>(rows);
    auto plan = co_await plan_of(opened, query);
    state.SetLabel(plan);
  });
}
BENCHMARK_CAPTURE(BM_SearchInstruments, stock, "reliance")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SearchInstruments, prefix, "inf")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SearchInstruments, option, "NIFTY 24500 CE")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SearchInstruments, futures, "banknifty fut")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SearchInstruments, nothing, "zzz")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
