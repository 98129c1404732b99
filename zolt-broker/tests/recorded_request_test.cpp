#include <gtest/gtest.h>

#include <string>
#include <zolt/broker/recorded_request.hpp>

namespace zolt::broker {
namespace {

using net::HttpErrorPhase;

TEST(BrokerErrorFromHttp, UnknownOutcomeOnlyForAMutatingCallThatGotConnected) {
  struct Case {
    HttpErrorPhase phase;
    bool mutating;
    BrokerErrorKind kind;
  };
  for (const auto& [phase, mutating, kind] : {
           Case{HttpErrorPhase::Build, false, BrokerErrorKind::Unreachable},
           Case{HttpErrorPhase::Build, true, BrokerErrorKind::Unreachable},
           Case{HttpErrorPhase::Connect, false, BrokerErrorKind::Unreachable},
           Case{HttpErrorPhase::Connect, true, BrokerErrorKind::Unreachable},
           Case{HttpErrorPhase::Exchange, false, BrokerErrorKind::Unreachable},
           Case{HttpErrorPhase::Exchange, true, BrokerErrorKind::OutcomeUnknown},
       }) {
    const net::HttpError error{phase,
                               "error sending request for url (https://b.in/o?k=1):\n  reset"};
    const auto mapped = broker_error_from_http(error, mutating);
    EXPECT_EQ(mapped, (BrokerError{kind, "error sending request for url (https://b.in/o reset"}))
        << static_cast<int>(phase) << " mutating=" << mutating;
  }
}

TEST(CollapseWhitespace, GivesOneLineOfSingleSpacesAndCutsUrlQueries) {
  struct Case {
    const char* text;
    const char* want;
  };
  for (const auto& [text, want] : {
           Case{"connection\r\nreset\t by   peer ", "connection reset by peer"},
           Case{" \t\r\n ", ""},
           Case{"", ""},
           Case{"for url (https://api.b.in/orders?api_key=s3cret&x=1): timed out",
                "for url (https://api.b.in/orders timed out"},
           Case{"why? because: a?b stays", "why? because: a?b stays"},
           Case{"a\u00a0b\u3000c\u0085d\u2028e", "a b c d e"},
           Case{"caf\u00e9 \u20b9100", "caf\u00e9 \u20b9100"},
           Case{"bad \xff byte", "bad \xff byte"},
       }) {
    EXPECT_EQ(collapse_whitespace(text), want) << text;
  }
}

TEST(ReplyJsonIfOk, RequiresJsonOnlyFromASuccessfulMutatingCall) {
  const auto not_json =
      BrokerError::outcome_unknown("Dhan answered HTTP 200 with a reply that isn't JSON");
  struct Case {
    std::uint16_t status;
    const char* body;
    bool mutating;
    std::optional<BrokerError> want;
  };
  for (const auto& [status, body, mutating, want] : {
           Case{200, "", true, not_json},
           Case{200, "order placed", true, not_json},
           Case{200, "{\"a\":1} {\"b\":2}", true, not_json},
           Case{204, "", true, std::nullopt},
           Case{200, " [1,2]\n", true, std::nullopt},
           Case{201, "{\"orderId\":\"1\"}", true, std::nullopt},
           Case{302, "moved", true, std::nullopt},
           Case{500, "oops", true, std::nullopt},
           Case{200, "order placed", false, std::nullopt},
           Case{200, "", false, std::nullopt},
       }) {
    EXPECT_EQ(reply_json_if_ok("Dhan", status, body, mutating), want)
        << status << " " << body << " mutating=" << mutating;
  }
  EXPECT_EQ(reply_json_if_ok("Angel One", 202, "<html>", true)->text(),
            "outcome unknown: Angel One answered HTTP 202 with a reply that isn't JSON");
}

}  // namespace
}  // namespace zolt::broker
