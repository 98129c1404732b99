#include <zolt/paper/working_book.hpp>

namespace zolt::paper {

void WorkingBook::put(broker::BrokerOrder order) {
  auto id = order.order_id;
  take(id);  // a replaced order may have been booked on another key
  by_key_[order.key].insert(id);
  by_id_.emplace(std::move(id), std::move(order));
}

std::optional<broker::BrokerOrder> WorkingBook::take(const std::string& order_id) {
  auto node = by_id_.extract(order_id);
  if (!node) return std::nullopt;
  const auto ids = by_key_.find(node.mapped().key);
  ids->second.erase(order_id);
  if (ids->second.empty()) by_key_.erase(ids);
  return std::move(node.mapped());
}

broker::BrokerOrder* WorkingBook::find(const std::string& order_id) {
  const auto found = by_id_.find(order_id);
  return found == by_id_.end() ? nullptr : &found->second;
}

std::vector<std::string> WorkingBook::ids_for(const InstrumentKey& key) const {
  const auto found = by_key_.find(key);
  if (found == by_key_.end()) return {};
  return {found->second.begin(), found->second.end()};
}

std::vector<broker::BrokerOrder> WorkingBook::all() const {
  std::vector<broker::BrokerOrder> orders;
  orders.reserve(by_id_.size());
  for (const auto& [id, order] : by_id_) orders.push_back(order);
  return orders;
}

}  // namespace zolt::paper
