#include <zolt/engine/exit_request.hpp>

namespace zolt::engine {

bool is_exit_hold_text(std::string_view text) {
  return text == kExitHoldStopInDoubt || text == kExitHoldAnotherExit ||
         text == kExitHoldStopChanging;
}

}  // namespace zolt::engine
