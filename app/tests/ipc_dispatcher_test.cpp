// The dispatcher over a small table of real bodies: binding, both ways of running, replies.
#include <gtest/gtest.h>

#include <array>
#include <boost/asio/io_context.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include <zolt/app/ipc_dispatcher.hpp>
#include <zolt/testkit/fake_clock.hpp>

#include "ipc_test_support.hpp"

namespace zolt::app {
namespace {

using namespace std::chrono_literals;
using testing::Replies;
using Strings = std::vector<std::string>;

// A state object: what the waiting command sleeps on.
struct Pause {
  testkit::FakeClock* clock;
};

IpcReply echo(const CommandCall& call) {
  auto note = call.arg<std::string>("note");
  if (!note) return std::unexpected(note.error());
  auto count = call.arg<std::optional<std::int64_t>>("count");
  if (!count) return std::unexpected(count.error());
  nlohmann::ordered_json reply{{"window", call.window()}, {"note", *note}, {"count", nullptr}};
  if (*count) reply["count"] = **count;
  return reply;
}

Task<IpcReply> wait_then_answer(CommandCall call) {
  auto ms = call.arg<std::int64_t>("ms");
  if (!ms) co_return std::unexpected(ms.error());
  auto pause = call.state<Pause>("pause");
  if (!pause) co_return std::unexpected(pause.error());
  auto sleep = (*pause)->clock->sleep_for(Milliseconds(*ms));
  co_await std::move(sleep);
  co_return nlohmann::ordered_json(*ms);
}

Task<IpcReply> refuse(CommandCall) { co_return std::unexpected("The broker said no."); }

IpcReply throw_on_thread(const CommandCall&) { throw std::runtime_error("boom"); }

Task<IpcReply> throw_in_task(CommandCall) {
  throw std::runtime_error("boom");
  co_return nullptr;
}

const std::array kTable{
    on_thread("echo", 1, {arg::text("note"), arg::integer("count").or_null()}, echo),
    as_task("wait", 1, {arg::integer("ms")}, wait_then_answer),
    as_task("refuse", 1, {}, refuse),
    on_thread("throw_now", 1, {}, throw_on_thread),
    as_task("throw_later", 1, {}, throw_in_task),
};

class IpcDispatch : public ::testing::Test {
 protected:
  IpcDispatch() { states->manage(std::make_shared<Pause>(Pause{&clock})); }

  // Dispatches, and keeps what had arrived when the dispatch returned.
  Strings dispatch(const std::string& command, nlohmann::json args) {
    auto call = replies.call(command, std::move(args), "chart-1");
    EXPECT_TRUE(dispatcher.dispatch_command(call)) << command;
    return replies.got();
  }

  boost::asio::io_context io;
  testkit::FakeClock clock{UtcTime{}};
  std::shared_ptr<StateRegistry> states = std::make_shared<StateRegistry>();
  CommandDispatcher dispatcher{kTable, io.get_executor(), states};
  Replies replies;
};

TEST_F(IpcDispatch, CallingThreadCommandBindsItsArgumentsAndAnswersInsideTheDispatch) {
  struct Case {
    nlohmann::json args;
    const char* reply;
  };
  const std::vector<Case> cases{
      {{{"note", "hi"}, {"count", 3}, {"extra", true}},
       R"(ok: {"window":"chart-1","note":"hi","count":3})"},
      {{{"note", "hi"}, {"count", nullptr}},
       R"(ok: {"window":"chart-1","note":"hi","count":null})"},
      {{{"note", "hi"}}, R"(ok: {"window":"chart-1","note":"hi","count":null})"},
      {nlohmann::json::object(),
       "error: invalid args `note` for command `echo`: command echo missing required key note"},
      {nullptr,
       "error: invalid args `note` for command `echo`: command echo missing required key note"},
      {{{"Note", "hi"}},
       "error: invalid args `note` for command `echo`: command echo missing required key note"},
      {{{"note", 5}, {"count", "x"}},
       "error: invalid args `note` for command `echo`: invalid type: integer `5`, expected a "
       "string"},
      {{{"note", nullptr}},
       "error: invalid args `note` for command `echo`: invalid type: null, expected a string"},
      {{{"note", "hi"}, {"count", 1.5}},
       "error: invalid args `count` for command `echo`: invalid type: floating point `1.5`, "
       "expected i64"},
  };
  for (const auto& c : cases) {
    Replies fresh;
    auto call = fresh.call("echo", c.args, "chart-1");
    ASSERT_TRUE(dispatcher.dispatch_command(call));
    EXPECT_EQ(fresh.got(), Strings{c.reply}) << c.args.dump();
  }
}

TEST_F(IpcDispatch, TaskCommandRepliesAfterTheCallReturned) {
  struct Case {
    const char* command;
    nlohmann::json args;
    const char* reply;
  };
  const std::vector<Case> cases{
      {"wait", {{"ms", 0}}, "ok: 0"},
      {"wait", nlohmann::json::object(),
       "error: invalid args `ms` for command `wait`: command wait missing required key ms"},
      {"wait",
       {{"ms", "soon"}},
       "error: invalid args `ms` for command `wait`: invalid type: string \"soon\", expected i64"},
      {"refuse", nlohmann::json::object(), "error: The broker said no."},
  };
  for (const auto& c : cases) {
    Replies fresh;
    auto call = fresh.call(c.command, c.args);
    ASSERT_TRUE(dispatcher.dispatch_command(call));
    EXPECT_TRUE(fresh.got().empty()) << c.command << " answered inside the dispatch";
    testing::run_ready(io);
    EXPECT_EQ(fresh.got(), Strings{c.reply}) << c.command << " " << c.args.dump();
  }
}

TEST_F(IpcDispatch, TasksAnswerInTheOrderTheyFinish) {
  EXPECT_TRUE(dispatch("wait", {{"ms", 1000}}).empty());
  EXPECT_TRUE(dispatch("wait", {{"ms", 10}}).empty());
  clock.advance_and_run(io, 1000ms);
  EXPECT_EQ(replies.got(), (Strings{"ok: 10", "ok: 1000"}));
}

TEST_F(IpcDispatch, StateThatIsNotRegisteredIsNamedWithTheCommand) {
  CommandDispatcher bare{kTable, io.get_executor(), std::make_shared<StateRegistry>()};
  auto call = replies.call("wait", {{"ms", 5}});
  ASSERT_TRUE(bare.dispatch_command(call));
  testing::run_ready(io);
  EXPECT_EQ(replies.got(),
            Strings{"error: state not managed for parameter `pause` of command `wait`"});
}

TEST_F(IpcDispatch, BodyThatThrowsStillGetsOneErrorReply) {
  EXPECT_EQ(dispatch("throw_now", nlohmann::json::object()),
            Strings{"error: Command throw_now failed on an internal error."});
  dispatch("throw_later", nlohmann::json::object());
  testing::run_ready(io);
  EXPECT_EQ(replies.got(), (Strings{"error: Command throw_now failed on an internal error.",
                                    "error: Command throw_later failed on an internal error."}));
}

TEST_F(IpcDispatch, NameThatIsNoCommandLeavesTheCallToTheShell) {
  auto call = replies.call("Echo", {{"note", "hi"}});
  EXPECT_FALSE(dispatcher.dispatch_command(call));
  EXPECT_TRUE(replies.got().empty());
  EXPECT_EQ(call.command, "Echo");
  EXPECT_EQ(call.args, (nlohmann::json{{"note", "hi"}}));
  ASSERT_TRUE(call.reply);
}

TEST(IpcCommandArgs, EachKindAcceptsItsJsonAndRefusesOtherValuesInTheReadersWords) {
  struct Case {
    ArgSpec spec;
    std::optional<nlohmann::json> value;  // none: the key is absent
    const char* fault;                    // nullptr: accepted
  };
  const auto absent = std::nullopt;
  const std::vector<Case> cases{
      {arg::text("v"), "x", nullptr},
      {arg::text("v"), 5, "invalid type: integer `5`, expected a string"},
      {arg::text("v").or_null(), nullptr, nullptr},
      {arg::text("v").or_null(), absent, nullptr},
      {arg::text("v"), absent, "command kinds missing required key v"},
      {arg::id("v"), "acct-1", nullptr},
      {arg::id("v"), 7, nullptr},
      {arg::id("v"), 1.5, "invalid type: floating point `1.5`, expected a string or an integer"},
      {arg::id("v"), true, "invalid type: boolean `true`, expected a string or an integer"},
      {arg::integer("v"), -5, nullptr},
      {arg::integer("v"), "5", "invalid type: string \"5\", expected i64"},
      {arg::number("v"), 1.5, nullptr},
      {arg::number("v"), 2, nullptr},
      {arg::number("v"), "1.5", "invalid type: string \"1.5\", expected f64"},
      {arg::decimal("v"), "245.50", nullptr},
      {arg::decimal("v"), 245.5, nullptr},
      {arg::decimal("v"), "abc",
       "invalid value: string \"abc\", expected a Decimal type representing a fixed-point number"},
      {arg::boolean("v"), false, nullptr},
      {arg::boolean("v"), "true", "invalid type: string \"true\", expected a boolean"},
      {arg::date("v"), "2024-01-31", nullptr},
      {arg::date("v"), 20240131, "invalid type: integer `20240131`, expected a string"},
      {arg::list("v"), nlohmann::json::array({1, "a"}), nullptr},
      {arg::list("v"), nlohmann::json::object(), "invalid type: map, expected a sequence"},
      {arg::object("v"), nlohmann::json::object({{"a", 1}}), nullptr},
      {arg::object("v"), nlohmann::json::array(), "invalid type: sequence, expected a map"},
      {arg::any_json("v"), nullptr, nullptr},
      {arg::any_json("v"), absent, "command kinds missing required key v"},
  };
  for (const auto& c : cases) {
    auto args = nlohmann::json::object();
    if (c.value) args["v"] = *c.value;
    const CommandCall call("kinds", args, "main", std::make_shared<StateRegistry>());
    const std::array specs{c.spec};
    const auto read = read_declared_args(call, specs);
    if (c.fault == nullptr) {
      EXPECT_TRUE(read.has_value()) << args.dump() << ": " << read.error();
    } else {
      EXPECT_EQ(read ? "" : read.error(), invalid_args("v", "kinds", c.fault)) << args.dump();
    }
  }
}

}  // namespace
}  // namespace zolt::app
