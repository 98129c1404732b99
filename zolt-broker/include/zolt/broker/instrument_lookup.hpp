#pragma once
// How an adapter finds the stored instruments of its broker. Built by the broker factory for one
// broker id over the stored instrument master; shared by reference counting.
#include <expected>
#include <optional>
#include <string>
#include <zolt/broker/instrument.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/trading.hpp>

namespace zolt::broker {

// The error is the store's failure text; the adapter decides how it reaches its caller.
template <class T>
using LookupResult = std::expected<T, std::string>;

class InstrumentLookup {
 public:
  virtual ~InstrumentLookup() = default;
  // The stored instrument of that key, or none.
  virtual Task<LookupResult<std::optional<Instrument>>> by_key(InstrumentKey key) = 0;
  // A stored instrument whose native field equals the text (one of them when several do), or
  // none.
  virtual Task<LookupResult<std::optional<Instrument>>> by_native(std::string native) = 0;
};

}  // namespace zolt::broker
