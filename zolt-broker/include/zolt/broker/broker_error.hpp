#pragma once
// The one error of every broker operation. Its kind is a decision for the order path: whether an
// order may be sent again, must be looked up by its tag first, or has failed for good.
#include <expected>
#include <string>
#include <string_view>

namespace zolt::broker {

enum class BrokerErrorKind {
  Rejected,          // refused by the broker or the adapter's own checks; nothing was done
  RateLimited,       // refused for too many requests; it did not take effect
  Unreachable,       // the request did not reach the broker, or a read got no answer
  OutcomeUnknown,    // a state-changing request may have reached the broker; the order may exist
  SessionExpired,    // the broker no longer accepts the account's token
  IpNotWhitelisted,  // the broker refuses calls from this computer's public IP
  NotSupported,      // the adapter does not offer the operation
};

// A plain value: it owns its text. RateLimited and SessionExpired carry none.
struct BrokerError {
  BrokerErrorKind kind;
  std::string detail;

  static BrokerError rejected(std::string reason) {
    return {BrokerErrorKind::Rejected, std::move(reason)};
  }
  static BrokerError rate_limited() { return {BrokerErrorKind::RateLimited, {}}; }
  static BrokerError unreachable(std::string what) {
    return {BrokerErrorKind::Unreachable, std::move(what)};
  }
  static BrokerError outcome_unknown(std::string what) {
    return {BrokerErrorKind::OutcomeUnknown, std::move(what)};
  }
  static BrokerError session_expired() { return {BrokerErrorKind::SessionExpired, {}}; }
  static BrokerError ip_not_whitelisted(std::string reason) {
    return {BrokerErrorKind::IpNotWhitelisted, std::move(reason)};
  }
  static BrokerError not_supported(std::string what) {
    return {BrokerErrorKind::NotSupported, std::move(what)};
  }

  // "rejected by broker: {detail}", "rate limited by broker", "could not reach broker: {detail}",
  // "outcome unknown: {detail}", "broker session expired — sign in again",
  // "this computer's IP is not whitelisted with the broker: {detail}", "not supported: {detail}".
  // The detail goes in unchanged; an empty one leaves the prefix with its trailing blank.
  std::string text() const;

  friend bool operator==(const BrokerError&, const BrokerError&) = default;
};

// The text form of an error; the same as error.text().
std::string broker_error_display(const BrokerError& error);

template <class T>
using BrokerResult = std::expected<T, BrokerError>;

// What a failed send of a new order means for sending it again.
enum class FailedSend {
  NotPlaced,  // RateLimited, Unreachable: may be sent again after a pause
  MayExist,   // OutcomeUnknown: look the order up by its tag before anything else
  Final,      // every other kind: never sent again
};
FailedSend classify_failed_send(const BrokerError& error);

// What the interface defaults report as missing; each completes "not supported: ".
inline constexpr std::string_view kChartHistoryUnsupported = "chart history from this broker";
inline constexpr std::string_view kDailyHistoryUnsupported = "daily price history from this broker";
inline constexpr std::string_view kHoldingsUnsupported = "holdings from this broker";
inline constexpr std::string_view kExpiredHistoryUnsupported =
    "expired-contract history from this broker";
inline constexpr std::string_view kGttUnsupported = "GTT orders at this broker";

}  // namespace zolt::broker
