#include <zolt/testkit/fake_order_api.hpp>

namespace zolt::testkit {

using broker::BrokerResult;

FakeOrderApi::FakeOrderApi(Clock& clock, std::string id, bool paper)
    : clock_(clock), id_(std::move(id)), paper_(paper) {}

Task<BrokerResult<std::string>> FakeOrderApi::place(broker::OrderRequest request) {
  place_calls.record(std::move(request), clock_.steady_now());
  auto id = "order-" + std::to_string(next_order_.fetch_add(1));
  return scripted_answer(place_answers, clock_, ready(BrokerResult<std::string>(std::move(id))));
}

Task<BrokerResult<void>> FakeOrderApi::modify(std::string order_id, broker::OrderChange change) {
  modify_calls.record({std::move(order_id), change}, clock_.steady_now());
  return scripted_answer(modify_answers, clock_, ready(BrokerResult<void>{}));
}

Task<BrokerResult<void>> FakeOrderApi::cancel(std::string order_id) {
  cancel_calls.record(std::move(order_id), clock_.steady_now());
  return scripted_answer(cancel_answers, clock_, ready(BrokerResult<void>{}));
}

Task<BrokerResult<broker::OrderBook>> FakeOrderApi::orders() {
  orders_calls.record({}, clock_.steady_now());
  return scripted_answer(orders_answers, clock_, ready(BrokerResult<broker::OrderBook>{}));
}

Task<BrokerResult<std::optional<broker::BrokerOrder>>> FakeOrderApi::find_by_tag(std::string tag) {
  find_by_tag_calls.record(tag, clock_.steady_now());
  return scripted_answer(find_by_tag_answers, clock_, OrderApi::find_by_tag(std::move(tag)));
}

Task<BrokerResult<std::vector<broker::BrokerPosition>>> FakeOrderApi::positions() {
  positions_calls.record({}, clock_.steady_now());
  return scripted_answer(positions_answers, clock_,
                         ready(BrokerResult<std::vector<broker::BrokerPosition>>{}));
}

}  // namespace zolt::testkit
