#pragma once
// The one origin the application's pages come from, and which addresses leave it: pages are
// served from the embedded files under the application's own URI scheme; only those pages reach
// the back end, and the web view never navigates anywhere else.
#include <optional>
#include <string>
#include <string_view>

namespace zolt::shell {

inline constexpr std::string_view kAppScheme = "zolt";
inline constexpr std::string_view kAppHost = "app";

// "zolt://app/<page>" for a key of the embedded files such as "index.html".
std::string app_page_uri(std::string_view page);

// Whether the address belongs to the application's origin (scheme and host compared exactly).
bool is_app_uri(std::string_view uri);

// The path of an application address, decoded ("/", "/assets/x.js"); none for any other address.
std::optional<std::string> app_uri_path(std::string_view uri);

// Whether the system's default handler may be given the address: http, https, mailto and tel.
bool is_external_link(std::string_view uri);

}  // namespace zolt::shell
