#pragma once
// What the engine's position exit takes and answers, shared by every caller of the exit path
// (kill switch, flatten, daily limits, signals, executors).
#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zolt::engine {

// The three refusals that mean an exit is held back for now, not failed; the exit path keeps the
// exit and sends it as soon as it can.
inline constexpr std::string_view kExitHoldStopInDoubt =
    "Dovra can't tell yet whether the broker stop-loss it sent (no clear answer came back) is at "
    "the broker, and closing the position now could close it twice, which would open the "
    "opposite position";
inline constexpr std::string_view kExitHoldAnotherExit =
    "another exit of it is being worked out just now; it is closed once that one finishes";
inline constexpr std::string_view kExitHoldStopChanging =
    "its broker stop-loss is being changed just now";

// Compared exactly.
bool is_exit_hold_text(std::string_view text);

struct ExitRequest {
  std::chrono::milliseconds wait{0};  // the longest wait for a broker stop-loss change
  bool primary = false;
  bool escalated = false;
  bool by_user = false;  // the exit counts as the user's

  // A user's kill switch and a manual flatten.
  static ExitRequest user() { return {std::chrono::seconds{0}, true, true, true}; }
  // An engine trip of the kill switch and the daily limits.
  static ExitRequest engine() { return {std::chrono::seconds{2}, false, false, false}; }
  // A signal.
  static ExitRequest signal() { return {std::chrono::seconds{30}, true, false, false}; }

  friend bool operator==(const ExitRequest&, const ExitRequest&) = default;
};

// An exit order went out now, or an exit already under way covers the position.
struct ExitClosing {
  std::vector<std::string> notes;
};
// No exit sent and nothing to report (flat, or not found).
struct ExitQuiet {};
struct ExitRefused {
  std::string reason;
};
// The position's broker stop-loss could not be cancelled (it may be executing): no exit sent.
struct ExitStopNotCancelled {};
// A hold text or another reason.
struct ExitFailed {
  std::string reason;
};

using ExitOutcome =
    std::variant<ExitClosing, ExitQuiet, ExitRefused, ExitStopNotCancelled, ExitFailed>;

}  // namespace zolt::engine
