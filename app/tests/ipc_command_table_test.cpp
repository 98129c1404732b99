// The program's command table: the same commands as the front end's catalogue, and what each
// answers while its owner is not in the build.
#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <zolt/app/ipc_command_table.hpp>
#include <zolt/app/ipc_dispatcher.hpp>
#include <zolt/app/ipc_guard.hpp>
#include <zolt/testkit/fake_clock.hpp>

#include "ipc_test_support.hpp"

namespace zolt::app {
namespace {

using testing::Replies;
using Strings = std::vector<std::string>;

std::string_view kind_name(ArgType type) {
  switch (type) {
    case ArgType::Text:
      return "text";
    case ArgType::Id:
      return "id";
    case ArgType::Int:
      return "int";
    case ArgType::Number:
      return "number";
    case ArgType::Decimal:
      return "decimal";
    case ArgType::Bool:
      return "bool";
    case ArgType::Date:
      return "date";
    case ArgType::List:
      return "list";
    case ArgType::Object:
      return "object";
    case ArgType::Json:
      return "json";
  }
  return "?";
}

// One row as text, in the catalogue's words: "open_link 1 thread target:text".
std::string row_text(std::string_view name, int owner, std::string_view run,
                     const std::vector<std::string>& args) {
  std::string text = std::string(name) + " " + std::to_string(owner) + " " + std::string(run);
  for (const auto& arg : args) text += " " + arg;
  return text;
}

std::map<std::string, std::string> table_rows() {
  std::map<std::string, std::string> rows;
  for (const CommandEntry& entry : command_table()) {
    std::vector<std::string> args;
    for (const ArgSpec& arg : entry.args()) {
      args.push_back(std::string(arg.key) + ":" + std::string(kind_name(arg.type)) +
                     (arg.nullable ? "?" : ""));
    }
    const bool inserted =
        rows.emplace(std::string(entry.name),
                     row_text(entry.name, entry.owner,
                              entry.run == RunOn::Thread ? "thread" : "task", args))
            .second;
    EXPECT_TRUE(inserted) << entry.name << " is in the table twice";
  }
  return rows;
}

std::map<std::string, std::string> catalogue_rows() {
  std::ifstream in(ZOLT_COMMAND_CATALOGUE);
  const auto catalogue = nlohmann::json::parse(in);
  std::map<std::string, std::string> rows;
  for (const auto& command : catalogue.at("commands")) {
    const auto name = command.at("name").get<std::string>();
    std::vector<std::string> args;
    for (const auto& arg : command.at("args")) {
      const auto type = arg.at("type").get<std::string>();
      args.push_back(arg.at("key").get<std::string>() + ":" + type +
                     (arg.value("nullable", false) ? "?" : ""));
    }
    rows.emplace(name, row_text(name, command.at("owner").get<int>(),
                                command.at("run").get<std::string>(), args));
  }
  return rows;
}

TEST(IpcCommandTable, MatchesTheFrontEndCatalogueRowForRow) {
  const auto table = table_rows();
  const auto catalogue = catalogue_rows();
  EXPECT_EQ(table.size(), 247u);
  for (const auto& [name, row] : catalogue) {
    const auto found = table.find(name);
    if (found == table.end()) {
      ADD_FAILURE() << "missing from the table: " << row;
    } else {
      EXPECT_EQ(found->second, row);
    }
  }
  for (const auto& [name, row] : table) {
    EXPECT_TRUE(catalogue.contains(name)) << "missing from the catalogue: " << row;
  }
}

// A value of each kind that the kind accepts.
nlohmann::json sample(ArgType type) {
  switch (type) {
    case ArgType::Id:
    case ArgType::Int:
      return 1;
    case ArgType::Number:
      return 1.5;
    case ArgType::Decimal:
      return "1.5";
    case ArgType::Bool:
      return true;
    case ArgType::Date:
      return "2024-01-31";
    case ArgType::List:
      return nlohmann::json::array();
    case ArgType::Object:
      return nlohmann::json::object();
    case ArgType::Text:
    case ArgType::Json:
      return "x";
  }
  return nullptr;
}

class IpcCommandTableCalls : public ::testing::Test {
 protected:
  // Answers the call as the shell's handler does, unlocked, and keeps what had arrived when the
  // handler returned, then what arrived once the runtime ran.
  std::pair<Strings, Strings> handle(const std::string& command, nlohmann::json args) {
    Replies replies;
    handle_ipc_call(guard, dispatcher, replies.call(command, std::move(args)));
    const Strings at_return = replies.got();
    testing::run_ready(io);
    return {at_return, replies.got()};
  }

  boost::asio::io_context io;
  testkit::FakeClock clock{UtcTime{}};
  CommandDispatcher dispatcher{command_table(), io.get_executor(),
                               std::make_shared<StateRegistry>()};
  IpcGuard guard{[] { return false; }, clock, [](const TimingNotice&) {},
                 [](std::shared_ptr<InFlightCalls>) { return IpcWatchdog(); }};
};

TEST_F(IpcCommandTableCalls, EveryCommandNotYetBuiltSaysSoWhenItsArgumentsAreGood) {
  for (const CommandEntry& entry : command_table()) {
    if (entry.thread_body != not_built_on_thread && entry.task_body != not_built_as_task) continue;
    auto args = nlohmann::json::object();
    for (const ArgSpec& arg : entry.args()) args[std::string(arg.key)] = sample(arg.type);
    const auto [at_return, later] = handle(std::string(entry.name), args);
    const Strings reply{"error: " + not_in_this_build(entry.name)};
    EXPECT_EQ(at_return, entry.run == RunOn::Thread ? reply : Strings{}) << entry.name;
    EXPECT_EQ(later, reply) << entry.name;
  }
}

TEST_F(IpcCommandTableCalls, ArgumentFaultsOfATaskCommandArriveAfterTheCallReturned) {
  const auto [at_return, later] = handle("audit_recent", nlohmann::json::object());
  EXPECT_TRUE(at_return.empty());
  EXPECT_EQ(later, Strings{"error: invalid args `limit` for command `audit_recent`: command "
                           "audit_recent missing required key limit"});
}

TEST_F(IpcCommandTableCalls, OnlyTheExactNameMatches) {
  for (const char* name :
       {"Market_status", "market_status ", " market_status", "", "marke", "market", "market_statu",
        "market_status_", "python_set_interpreterx", "abcdefghijklmnopqrstuvwxyz"}) {
    const auto [at_return, later] = handle(name, nlohmann::json::object());
    EXPECT_EQ(at_return, Strings{"error: " + command_not_found(name)}) << name;
    EXPECT_EQ(later, at_return) << name;
  }
  EXPECT_EQ(command_not_found("market_status "), "Command market_status  not found");
}

}  // namespace
}  // namespace zolt::app
