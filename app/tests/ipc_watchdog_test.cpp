// The watchdog's passes over the calls in flight, and its thread.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <zolt/app/ipc_watchdog.hpp>

#include "ipc_test_support.hpp"

namespace zolt::app {
namespace {

using namespace std::chrono_literals;
using testing::Notices;
using Strings = std::vector<std::string>;

TEST(IpcWatchdog, EachCallIsReportedOnceAfterTwoSecondsAndOnceAfterTen) {
  struct Case {
    std::vector<Milliseconds> passes;  // since the call began
    Strings notices;
  };
  const std::string after2 = "INFO IPC command started and still running after 2 s command=c secs=";
  const std::string after10 = "WARN IPC command still running after 10 s command=c secs=";
  for (const auto& c : std::initializer_list<Case>{
           {{500ms, 1999ms}, {}},
           {{1500ms, 2000ms, 2500ms, 9999ms}, {after2 + "2"}},
           {{2000ms, 10000ms, 10500ms, 60000ms}, {after2 + "2", after10 + "10"}},
           {{2700ms, 3200ms, 11900ms}, {after2 + "2", after10 + "11"}},
           {{9500ms, 12400ms}, {after2 + "9", after10 + "12"}},
           {{12000ms, 12500ms}, {after10 + "12"}},
           {{-300ms}, {}}}) {
    InFlightCalls calls;
    Notices notices;
    const SteadyTime began = SteadyTime{} + 1h;
    const auto id = calls.begin("c", began);
    for (const auto pass : c.passes) calls.watch(began + pass, notices.sink());
    EXPECT_EQ(notices.got(), c.notices) << c.passes.back().count();
    EXPECT_TRUE(calls.finish(id).has_value());
    EXPECT_FALSE(calls.finish(id).has_value());
  }
}

TEST(IpcWatchdog, CallsAreKeptApartByTheirIds) {
  InFlightCalls calls;
  Notices notices;
  const auto first = calls.begin("slow_one", SteadyTime{});
  const auto second = calls.begin("quick_one", SteadyTime{} + 1s);
  EXPECT_NE(first, second);
  calls.watch(SteadyTime{} + 2500ms, notices.sink());
  EXPECT_EQ(calls.finish(second)->command, "quick_one");
  calls.watch(SteadyTime{} + 3500ms, notices.sink());
  EXPECT_EQ(
      notices.got(),
      Strings{"INFO IPC command started and still running after 2 s command=slow_one secs=2"});
  EXPECT_EQ(calls.size(), 1u);
}

bool thread_named(std::string_view name) {
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string line;
    if (std::getline(comm, line) && line == name) return true;
  }
  return false;
}

TEST(IpcWatchdog, RunsOnAThreadOfItsOwnNamedIpcWatchThatEndsWithItsHandle) {
  const auto named_thread_is = [](bool wanted) {
    const auto give_up = std::chrono::steady_clock::now() + 5s;
    while (thread_named("ipc-watch") != wanted && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(1ms);
    }
    return thread_named("ipc-watch") == wanted;
  };
  ASSERT_TRUE(named_thread_is(false));
  {
    const auto watchdog =
        IpcWatchdog::start(std::make_shared<InFlightCalls>(), system_clock(), log_timing_notice);
    EXPECT_TRUE(watchdog.running());
    EXPECT_TRUE(named_thread_is(true));
  }
  EXPECT_FALSE(thread_named("ipc-watch")) << "joined when the handle went";
}

}  // namespace
}  // namespace zolt::app
