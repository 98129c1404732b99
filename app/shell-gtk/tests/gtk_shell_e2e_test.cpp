// The shell with a real WebKitGTK view on a private Xvfb display: the page, the bridge, events,
// navigation, close requests and the exit.
#include <gtk/gtk.h>

#include <thread>

#include <gtest/gtest.h>
#include <zolt/testkit/log_capture.hpp>

#include "shell_harness.hpp"

namespace zolt::shell::testing {
namespace {

using nlohmann::json;

TEST(GtkShellE2e, ServesTheFrontEndWithItsPolicyAndDefinesOnlyTheBridge) {
  ShellHarness harness;
  json seen;
  EXPECT_EQ(harness.run([&](ShellHarness& h) {
    h.wait_until([&] { return h.page("return document.getElementById('root').childElementCount > 0;") == true; });
    seen = h.page(R"(
      const stray = document.createElement('script');
      stray.textContent = 'window.strayRan = true;';
      document.head.appendChild(stray);
      return {
        page: location.href,
        shell: window.__ZOLT_SHELL__,
        bridge: Object.keys(window.__ZOLT_BRIDGE__).sort(),
        frozen: Object.isFrozen(window.__ZOLT_BRIDGE__),
        rendered: document.getElementById('root').childElementCount > 0,
        theme: document.documentElement.getAttribute('data-theme'),
        stray: window.strayRan === true,
      };)");
  }), 0);
  EXPECT_EQ(seen["page"], "zolt://app/index.html");
  EXPECT_EQ(seen["shell"], true);
  EXPECT_EQ(seen["bridge"], json({"invoke", "listen", "unlisten"}));
  EXPECT_EQ(seen["frozen"], true);
  EXPECT_EQ(seen["rendered"], true);  // the module scripts of the origin load and run
  EXPECT_EQ(seen["theme"], "light");  // the page's own inline script runs by its digest
  EXPECT_EQ(seen["stray"], false);    // the policy header blocks any other inline script
}

// The front end reports its first frame before the app shows the window, so a hidden window's
// page must draw frames.
TEST(GtkShellE2e, AHiddenWindowsPageDrawsFramesAndKeepsThemWhenShown) {
  ShellHarness harness;
  json seen;
  harness.run([&](ShellHarness& h) {
    const std::string frame = "return await new Promise((done) => requestAnimationFrame(() => done(location.href)));";
    seen["hidden"] = h.page(frame);
    EXPECT_TRUE(h.shell().show("main"));
    seen["shown"] = h.page(frame);
    seen["bridge"] = h.page("return await window.__ZOLT_BRIDGE__.invoke('echo', {n: 1});");
  });
  EXPECT_EQ(seen["hidden"], "zolt://app/index.html");
  EXPECT_EQ(seen["shown"], "zolt://app/index.html");  // moved into the window, not reloaded
  EXPECT_EQ(seen["bridge"], json({{"n", 1}}));
}

TEST(GtkShellE2e, InvokeCarriesTheWindowAndAnswersFromAnyThread) {
  ShellHarness harness;
  json seen;
  harness.run([&](ShellHarness& h) {
    seen = h.page(R"(
      const bridge = window.__ZOLT_BRIDGE__;
      const echoed = await bridge.invoke('echo', {symbol: 'NSE:INFY', qty: 5});
      const failed = await bridge.invoke('fail', {}).then(() => 'resolved', (error) => error);
      const missing = await bridge.invoke('nope').then(() => 'resolved', (error) => error);
      return {echoed, failed, missing};)");
  });
  EXPECT_EQ(seen["echoed"], json({{"symbol", "NSE:INFY"}, {"qty", 5}}));
  EXPECT_EQ(seen["failed"], "no luck");  // rejects with the error sentence itself
  EXPECT_EQ(seen["missing"], "Command nope not found");
  std::vector<RecordedCall> calls;  // the front end's own calls aside
  for (auto& call : harness.calls()) {
    if (call.command == "echo" || call.command == "fail" || call.command == "nope") {
      calls.push_back(call);
    }
  }
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].window, "main");
  EXPECT_EQ(calls[2].args, json::object());
}

TEST(GtkShellE2e, EventsReachListenersInEmitOrderFromAnyThread) {
  ShellHarness harness;
  json seen;
  harness.run([&](ShellHarness& h) {
    h.page(R"(
      const bridge = window.__ZOLT_BRIDGE__;
      window.got = [];
      window.tickId = await bridge.listen('tick', (e) => got.push([e.event, e.payload]));
      await bridge.listen('engine', (e) => got.push([e.event, e.payload.type]));
      return true;)");
    std::thread emitter([&] {
      for (int i = 0; i < 40; ++i) h.shell().emit(i % 4 == 3 ? "engine" : "tick",
                                                   i % 4 == 3 ? json{{"type", "filled"}} : json(i));
      h.shell().emit("market-data", json("unheard"));
    });
    emitter.join();
    h.wait_until([&] { return h.page("return got.length;") == 40; });
    seen["first"] = h.page("return got;");
    h.page("await window.__ZOLT_BRIDGE__.unlisten('tick', window.tickId); got = []; return 0;");
    h.shell().emit("tick", json(99));
    h.shell().emit("engine", json{{"type", "notice"}});
    h.wait_until([&] { return h.page("return got.length;") == 1; });
    seen["after"] = h.page("return got;");
  });
  json expected = json::array();
  for (int i = 0; i < 40; ++i) {
    expected.push_back(i % 4 == 3 ? json{"engine", "filled"} : json{"tick", i});
  }
  EXPECT_EQ(seen["first"], expected);
  EXPECT_EQ(seen["after"], json::array({json{"engine", "notice"}}));
}

TEST(GtkShellE2e, NavigationStaysOnTheAppOriginAndLinksGoOutside) {
  testkit::LogCapture log;
  ShellHarness harness;
  json seen;
  harness.run([&](ShellHarness& h) {
    h.page("location.href = 'https://example.invalid/away'; return true;");
    h.wait_until([] { return false; }, std::chrono::milliseconds(300));
    seen["after_navigation"] = h.page("return location.href;");
    h.page(R"(
      const help = document.createElement('a');
      help.href = 'https://example.invalid/help';
      help.target = '_blank';
      document.body.appendChild(help);
      help.click();
      return true;)");
    h.wait_until([&] { return !log.lines_with("cannot open the link").empty(); });
  });
  EXPECT_EQ(seen["after_navigation"], "zolt://app/index.html");
  // The test's environment has no browser, so the hand-over shows as a failure to launch one.
  auto opened = log.lines_with("cannot open the link");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened[0].find("https://example.invalid/help"), std::string::npos);
}

TEST(GtkShellE2e, CloseRequestsGoToTheApplication) {
  ShellHarness harness;
  std::vector<std::string> asked;
  bool keep = true;
  harness.handlers.close_requested = [&](std::string_view label) {
    asked.emplace_back(label);
    return keep;
  };
  bool still_there = false;
  int code = harness.run([&](ShellHarness& h) {
    ASSERT_TRUE(h.shell().show("main"));  // GTK asks only a window on screen to close
    GtkWindow* window = h.main_window();
    h.wait_until([&] { return gtk_widget_get_mapped(GTK_WIDGET(window)); });
    gtk_window_close(window);
    h.wait_until([&] { return !asked.empty(); });
    still_there = h.shell().has_window("main");
    keep = false;
    h.shell().request_exit(5);  // the first request decides the code
    gtk_window_close(window);
    h.wait_until([&] { return !h.shell().has_window("main"); });
  });
  EXPECT_EQ(asked, (std::vector<std::string>{"main", "main"}));
  EXPECT_TRUE(still_there);
  EXPECT_FALSE(harness.shell().has_window("main"));
  EXPECT_EQ(code, 5);
}

TEST(GtkShellE2e, ExitRequestFromAnotherThreadEndsTheLoopOnce) {
  ShellHarness harness;
  int code = harness.run([&](ShellHarness& h) {
    std::thread([&] { h.shell().request_exit(7); }).join();
    h.wait_until([] { return false; }, std::chrono::milliseconds(50));
  });
  EXPECT_EQ(code, 7);
  EXPECT_EQ(harness.exits_seen, 1);
}

TEST(GtkShellE2e, FailedSetupEndsBeforeTheLoop) {
  ShellHarness harness;
  harness.handlers.setup = [] { return std::expected<void, std::string>(std::unexpected("no db")); };
  bool ran = false;
  EXPECT_EQ(harness.run([&](ShellHarness&) { ran = true; }), 1);
  EXPECT_FALSE(ran);
  EXPECT_EQ(harness.exits_seen, 0);
  EXPECT_TRUE(harness.shell().window_labels().empty());
}

TEST(GtkShellE2e, WindowOperationsNeedAnOpenWindow) {
  ShellHarness harness;
  harness.run([&](ShellHarness& h) {
    EXPECT_EQ(h.shell().window_labels(), std::vector<std::string>{"main"});
    EXPECT_TRUE(h.shell().show("main"));
    EXPECT_TRUE(h.shell().focus("main"));
    EXPECT_TRUE(h.shell().hide("main"));
    EXPECT_EQ(h.shell().show("w-2").error(), "no window labelled w-2");
    EXPECT_FALSE(h.shell().open_url("file:///etc/passwd"));
    EXPECT_FALSE(h.shell().open_path("relative/path"));
  });
}

}  // namespace
}  // namespace zolt::shell::testing
