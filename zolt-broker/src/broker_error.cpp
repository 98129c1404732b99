#include <zolt/broker/broker_error.hpp>

namespace zolt::broker {

std::string BrokerError::text() const {
  switch (kind) {
    case BrokerErrorKind::Rejected:
      return "rejected by broker: " + detail;
    case BrokerErrorKind::RateLimited:
      return "rate limited by broker";
    case BrokerErrorKind::Unreachable:
      return "could not reach broker: " + detail;
    case BrokerErrorKind::OutcomeUnknown:
      return "outcome unknown: " + detail;
    case BrokerErrorKind::SessionExpired:
      return "broker session expired \u2014 sign in again";
    case BrokerErrorKind::IpNotWhitelisted:
      return "this computer's IP is not whitelisted with the broker: " + detail;
    case BrokerErrorKind::NotSupported:
      return "not supported: " + detail;
  }
  return {};
}

std::string broker_error_display(const BrokerError& error) { return error.text(); }

FailedSend classify_failed_send(const BrokerError& error) {
  switch (error.kind) {
    case BrokerErrorKind::RateLimited:
    case BrokerErrorKind::Unreachable:
      return FailedSend::NotPlaced;
    case BrokerErrorKind::OutcomeUnknown:
      return FailedSend::MayExist;
    default:
      return FailedSend::Final;
  }
}

}  // namespace zolt::broker
