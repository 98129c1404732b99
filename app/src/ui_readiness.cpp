#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <string>
#include <utility>
#include <zolt/app/ipc_dispatcher.hpp>
#include <zolt/app/main_window.hpp>
#include <zolt/app/ui_readiness.hpp>
#include <zolt/core/utf8.hpp>
#include <zolt/log/log.hpp>

namespace zolt::app {
namespace {

// The first `limit` characters of a text; a shorter text whole.
std::string_view first_chars(std::string_view text, std::size_t limit) {
  std::size_t bytes = 0;
  for (std::size_t chars = 0; chars < limit && bytes < text.size(); ++chars) {
    bytes += decode_utf8(text.substr(bytes)).length;
  }
  return text.substr(0, bytes);
}

Task<void> reveal_after_timeout(std::shared_ptr<AppState> state, std::shared_ptr<AppServices> app) {
  auto sleep = app->clock.sleep_for(kRevealTimeout);
  co_await std::move(sleep);
  if (state->cold_start_ms.get()) co_return;
  log::warn(kAppTarget, "UI did not report ready; showing window anyway");
  Shell& shell = app->shell;
  shell.post_to_main([&shell] { focus_main_window(shell); });
}

}  // namespace

std::uint64_t elapsed_ms(SteadyTime started, SteadyTime now) {
  if (now < started) return 0;
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now - started).count());
}

IpcReply ui_ready(const CommandCall& call) {
  auto state = call.state<AppState>("state");
  if (!state) return std::unexpected(std::move(state.error()));
  auto app = call.state<AppServices>("app");
  if (!app) return std::unexpected(std::move(app.error()));
  AppState& s = **state;
  AppServices& services = **app;
  const std::uint64_t cold_start = s.cold_start_ms.get_or_fill([&] {
    const std::uint64_t ms = elapsed_ms(s.started, services.clock.steady_now());
    log::info(kCommandsTarget, "UI ready", log::kv("cold_start_ms", ms));
    if (!s.autostart) focus_main_window(services.shell);
    return ms;
  });
  return nlohmann::ordered_json{{"coldStartMs", cold_start}};
}

IpcReply ui_error(const CommandCall& call) {
  auto place = call.arg<std::string>("place");
  if (!place) return std::unexpected(std::move(place.error()));
  auto message = call.arg<std::string>("message");
  if (!message) return std::unexpected(std::move(message.error()));
  auto stack = call.arg<std::string>("stack");
  if (!stack) return std::unexpected(std::move(stack.error()));
  const std::string_view logged_stack = first_chars(*stack, kLoggedStackChars);
  log::error(kCommandsTarget, "UI error", log::kv("place", log::shown(*place)),
             log::kv("message", log::shown(*message)), log::kv("stack", log::shown(logged_stack)));
  return nullptr;
}

void start_reveal_timeout(boost::asio::any_io_executor runtime, std::shared_ptr<AppState> state,
                          std::shared_ptr<AppServices> app) {
  boost::asio::co_spawn(runtime, reveal_after_timeout(std::move(state), std::move(app)),
                        boost::asio::detached);
}

}  // namespace zolt::app
