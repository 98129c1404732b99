#pragma once
// An OrderApi whose answers a test scripts per operation and whose calls it records.
#include <atomic>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>
#include <zolt/broker/order_api.hpp>
#include <zolt/core/clock.hpp>
#include <zolt/testkit/fake_script.hpp>

namespace zolt::testkit {

// Unscripted answers: place gives "order-1", "order-2" ...; modify and cancel succeed; orders and
// positions are empty; find_by_tag runs the interface's default over orders(). Delays run on the
// clock given at construction, which must outlive the fake.
class FakeOrderApi : public broker::OrderApi {
 public:
  explicit FakeOrderApi(Clock& clock = system_clock(), std::string id = "kite", bool paper = false);

  std::string_view id() const override { return id_; }
  bool is_paper() const override { return paper_; }
  Task<broker::BrokerResult<std::string>> place(broker::OrderRequest request) override;
  Task<broker::BrokerResult<void>> modify(std::string order_id,
                                          broker::OrderChange change) override;
  Task<broker::BrokerResult<void>> cancel(std::string order_id) override;
  Task<broker::BrokerResult<broker::OrderBook>> orders() override;
  Task<broker::BrokerResult<std::optional<broker::BrokerOrder>>> find_by_tag(
      std::string tag) override;
  Task<broker::BrokerResult<std::vector<broker::BrokerPosition>>> positions() override;

  FakeScript<broker::BrokerResult<std::string>> place_answers;
  FakeScript<broker::BrokerResult<void>> modify_answers;
  FakeScript<broker::BrokerResult<void>> cancel_answers;
  FakeScript<broker::BrokerResult<broker::OrderBook>> orders_answers;
  FakeScript<broker::BrokerResult<std::optional<broker::BrokerOrder>>> find_by_tag_answers;
  FakeScript<broker::BrokerResult<std::vector<broker::BrokerPosition>>> positions_answers;

  FakeCalls<broker::OrderRequest> place_calls;
  FakeCalls<std::tuple<std::string, broker::OrderChange>> modify_calls;
  FakeCalls<std::string> cancel_calls;
  FakeCalls<std::monostate> orders_calls;
  FakeCalls<std::string> find_by_tag_calls;
  FakeCalls<std::monostate> positions_calls;

 private:
  Clock& clock_;
  std::string id_;
  bool paper_;
  std::atomic<unsigned> next_order_{1};
};

}  // namespace zolt::testkit
