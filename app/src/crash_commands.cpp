#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <zolt/app/app_services.hpp>
#include <zolt/app/app_state.hpp>
#include <zolt/app/crash_commands.hpp>
#include <zolt/app/crash_hook.hpp>
#include <zolt/core/rfc3339.hpp>
#include <zolt/core/utf8.hpp>
#include <zolt/store/settings.hpp>

namespace zolt::app {
namespace {

constexpr std::string_view kMessagePrefix = "message: ";

// The dismissal time as stored: a JSON string holding an RFC 3339 date-time.
struct SeenAt {
  PreciseTime at;
};

json::JsonResult<SeenAt> decode_json(json::Node value, std::type_identity<SeenAt>) {
  auto text = value.string();
  if (!text) return std::unexpected(std::move(text.error()));
  const auto at = parse_rfc3339_precise(*text);
  if (!at) return std::unexpected(value.invalid_value("an RFC 3339 date-time"));
  return SeenAt{*at};
}

// The rest of the first line that begins with "message: "; empty for an unreadable file.
std::string crash_summary(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!is_valid_utf8(text)) return {};
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.ends_with('\r')) line.pop_back();
    if (line.starts_with(kMessagePrefix)) return line.substr(kMessagePrefix.size());
  }
  return {};
}

}  // namespace

Task<IpcReply> crash_reports(CommandCall call) {
  auto state = call.state<AppState>("state");
  if (!state) co_return std::unexpected(std::move(state.error()));
  auto read = store::get_setting<SeenAt>((*state)->store, std::string(kCrashLastSeenSetting));
  auto last_seen = co_await std::move(read);
  if (!last_seen) co_return std::unexpected(last_seen.error().text());

  auto reports = nlohmann::ordered_json::array();
  std::size_t unseen = 0;
  for (const CrashFile& file : list_crash_files(crash_folder((*state)->data_dir))) {
    if (!*last_seen || file.modified > (*last_seen)->at) ++unseen;
    reports.push_back({{"file", to_valid_utf8(file.path.filename().string())},
                       {"at", format_rfc3339(file.modified)},
                       {"summary", crash_summary(file.path)}});
  }
  co_return nlohmann::ordered_json{{"reports", std::move(reports)}, {"unseen", unseen}};
}

Task<IpcReply> dismiss_crashes(CommandCall call) {
  auto state = call.state<AppState>("state");
  if (!state) co_return std::unexpected(std::move(state.error()));
  auto app = call.state<AppServices>("app");
  if (!app) co_return std::unexpected(std::move(app.error()));
  auto write = store::put_setting_string((*state)->store, std::string(kCrashLastSeenSetting),
                                         format_rfc3339((*app)->clock.now()));
  auto stored = co_await std::move(write);
  if (!stored) co_return std::unexpected(stored.error().text());
  co_return nullptr;
}

}  // namespace zolt::app
