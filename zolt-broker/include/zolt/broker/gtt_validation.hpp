#pragma once
// The checks a GTT passes before it goes to a broker. Each answers nothing when the GTT passes
// and one plain text when it does not; adapters pass the text on as Rejected.
#include <optional>
#include <string>
#include <string_view>
#include <zolt/broker/broker_error.hpp>
#include <zolt/broker/gtt.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::broker {

// Counts, last price, triggers, orders, then where the triggers lie against the last price; the
// first check that fails gives its text. Side, product and instrument are not looked at.
std::optional<std::string> gtt_validate(const Gtt& gtt);

// Whether the broker offers GTTs of that kind through its API.
std::optional<std::string> gtt_support_check(BrokerKind broker, GttKind kind);

// The GTT's exchange code in any letter case; Rejected "unknown exchange {text}" otherwise.
BrokerResult<Exchange> require_known_exchange(std::string_view text);

}  // namespace zolt::broker
