#include <algorithm>
#include <array>
#include <string>
#include <system_error>
#include <utility>
#include <zolt/app/app_services.hpp>
#include <zolt/app/window_commands.hpp>
#include <zolt/core/utf8.hpp>

namespace zolt::app {
namespace {

struct Link {
  std::string_view target;
  std::string_view address;
};

// The product's own pages live under the same placeholder domain as the update host.
constexpr std::array kLinks{
    Link{"website", "https://www.velmora.invalid/dovra"},
    Link{"youtube", "https://video.velmora.invalid/dovra"},
    Link{"kite_developers", "https://developers.kite.trade/apps"},
    Link{"kite_static_ip",
         "https://support.zerodha.com/category/trading-and-markets/general-kite/kite-api"},
    Link{"ngrok_authtoken", "https://dashboard.ngrok.com/get-started/your-authtoken"},
    Link{"ngrok_domains", "https://dashboard.ngrok.com/domains"},
    Link{"cloudflare_tunnels", "https://one.dash.cloudflare.com/"},
    Link{"tradingview_webhooks",
         "https://www.tradingview.com/support/solutions/43000529348-about-webhooks/"},
    Link{"telegram_botfather", "https://t.me/BotFather"},
    Link{"meta_apps", "https://developers.facebook.com/apps/"},
    Link{"whatsapp_get_started",
         "https://developers.facebook.com/docs/whatsapp/cloud-api/get-started"},
};

IpcReply null_or_error(const ShellResult& result) {
  if (!result) return std::unexpected(result.error());
  return nullptr;
}

}  // namespace

std::optional<std::string_view> link_address(std::string_view target) {
  const auto found = std::ranges::find(kLinks, target, &Link::target);
  if (found == kLinks.end()) return std::nullopt;
  return found->address;
}

IpcReply open_link(const CommandCall& call) {
  auto target = call.arg<std::string>("target");
  if (!target) return std::unexpected(std::move(target.error()));
  auto app = call.state<AppServices>("app");
  if (!app) return std::unexpected(std::move(app.error()));
  const auto address = link_address(*target);
  if (!address) return std::unexpected("unknown link " + *target);
  return null_or_error((*app)->shell.open_url(*address));
}

IpcReply window_focus(const CommandCall& call) {
  auto label = call.arg<std::string>("label");
  if (!label) return std::unexpected(std::move(label.error()));
  auto app = call.state<AppServices>("app");
  if (!app) return std::unexpected(std::move(app.error()));
  Shell& shell = (*app)->shell;
  if (!shell.has_window(*label)) return std::unexpected(std::string(kWindowClosed));
  (void)shell.unminimize(*label);
  (void)shell.show(*label);
  return null_or_error(shell.focus(*label));
}

IpcReply window_labels(const CommandCall& call) {
  auto app = call.state<AppServices>("app");
  if (!app) return std::unexpected(std::move(app.error()));
  auto labels = (*app)->shell.window_labels();
  std::ranges::sort(labels);
  return nlohmann::ordered_json(labels);
}

// The folders are those of this start, so they open on the recovery screen too.
IpcReply open_support_folder(const CommandCall& call) {
  auto which = call.arg<std::string>("which");
  if (!which) return std::unexpected(std::move(which.error()));
  auto app = call.state<AppServices>("app");
  if (!app) return std::unexpected(std::move(app.error()));
  const platform::AppPaths& paths = (*app)->paths;
  std::filesystem::path folder;
  if (*which == "logs") {
    folder = paths.log_dir;
  } else if (*which == "crashes") {
    folder = crash_folder(paths.data_dir);
  } else {
    return std::unexpected(std::string(kUnknownFolder));
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return std::unexpected(error.message());
  return null_or_error((*app)->shell.open_path(to_valid_utf8(folder.string())));
}

IpcReply set_fullscreen(const CommandCall& call) {
  auto on = call.arg<bool>("on");
  if (!on) return std::unexpected(std::move(on.error()));
  auto app = call.state<AppServices>("app");
  if (!app) return std::unexpected(std::move(app.error()));
  return null_or_error((*app)->shell.set_fullscreen(call.window(), *on));
}

}  // namespace zolt::app
