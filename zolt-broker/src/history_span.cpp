#include <zolt/broker/history_span.hpp>

namespace zolt::broker {

std::chrono::seconds default_history_span(std::string_view interval) {
  using std::chrono::days;
  if (interval == "1m") return days(30);
  if (interval == "3m" || interval == "5m") return days(60);
  if (interval == "15m" || interval == "30m") return days(90);
  if (interval == "1h") return days(180);
  return days(365);
}

}  // namespace zolt::broker
