#pragma once
// Which of the shell's own module operations the pages may call. The front end reaches every
// feature through application commands; of the shell it needs only the event operations, so the
// table grants the application-information and event operations to the application's windows and
// nothing else. Application commands are not in the table: any window may call them.
#include <compare>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zolt::app {

// Where a call comes from: the application's own pages (served from the embedded files), or a
// remote web page.
enum class ExecutionContext { Local, Remote };

// A module operation, called from a page as "<module>.<operation>" ("event.listen").
struct OperationKey {
  std::string module;
  std::string operation;

  std::string text() const { return module + "." + operation; }
  auto operator<=>(const OperationKey&) const = default;
};

struct Grant {
  ExecutionContext context = ExecutionContext::Local;
  std::vector<std::string> windows;   // glob patterns on the calling window's label
  std::vector<std::string> webviews;  // glob patterns on the calling web view's label

  bool operator==(const Grant&) const = default;
};

using GrantMap = std::map<OperationKey, std::vector<Grant>>;

struct PermissionTable {
  GrantMap granted;
  GrantMap refused;

  bool operator==(const PermissionTable&) const = default;
};

// The shell's modules and their operations: every name a page could call on the shell.
struct ShellModule {
  std::string_view name;
  std::span<const std::string_view> operations;
};
std::span<const ShellModule> shell_modules();

PermissionTable build_permission_table();

struct CallSource {
  ExecutionContext context = ExecutionContext::Local;
  std::string_view window;
  std::string_view webview;
};

enum class CallVerdict {
  ApplicationCommand,  // not a module operation: dispatched to the back end, table not consulted
  Allowed,
  Refused,
};

CallVerdict check_call(const PermissionTable& table, std::string_view call,
                       const CallSource& source);

// The error a refused page call fails with; it names the operation.
std::string refusal_error(std::string_view call);

// Glob match where '*' stands for any run of characters, the empty run included.
bool label_matches(std::string_view pattern, std::string_view label);

}  // namespace zolt::app
