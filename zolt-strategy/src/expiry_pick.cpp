#include <zolt/strategy/expiry_pick.hpp>

namespace zolt::strategy {

std::string_view expiry_pick_name(ExpiryPick pick) {
  switch (pick) {
    case ExpiryPick::Nearest:
      return "Nearest";
    case ExpiryPick::Next:
      return "Next";
    case ExpiryPick::Monthly:
      return "Monthly";
    case ExpiryPick::NextMonthly:
      return "NextMonthly";
  }
  return {};
}

}  // namespace zolt::strategy
