#pragma once
// The paper broker's own book of working orders by id, indexed by instrument so that a price visits
// only the orders of its own instrument, however large the book.
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <zolt/broker/broker_order.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::paper {

// Not locked: the broker guards it with its orders mutex.
class WorkingBook {
 public:
  // Books the order under its id, replacing an earlier one of the same id.
  void put(broker::BrokerOrder order);
  std::optional<broker::BrokerOrder> take(const std::string& order_id);
  broker::BrokerOrder* find(const std::string& order_id);

  bool has_orders_for(const InstrumentKey& key) const { return by_key_.contains(key); }
  // The ids of the key's orders, a copy: the caller may take orders while going through them.
  std::vector<std::string> ids_for(const InstrumentKey& key) const;
  std::vector<broker::BrokerOrder> all() const;

 private:
  std::unordered_map<std::string, broker::BrokerOrder> by_id_;
  std::unordered_map<InstrumentKey, std::unordered_set<std::string>> by_key_;  // never empty sets
};

}  // namespace zolt::paper
