#pragma once
// The state objects that commands may ask for, one per type: the database status in every start,
// the application state once the database is open. Setup registers them on the main thread while
// task commands already read them on the runtime's threads.
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <utility>

namespace zolt::app {

class StateRegistry {
 public:
  // False, and nothing changes, when an object of this type is registered already.
  template <class T>
  bool manage(std::shared_ptr<T> state) {
    std::lock_guard lock(mutex_);
    return states_.emplace(std::type_index(typeid(T)), std::move(state)).second;
  }

  // The registered object of this type, or nullptr.
  template <class T>
  std::shared_ptr<T> find() const {
    std::lock_guard lock(mutex_);
    const auto found = states_.find(std::type_index(typeid(T)));
    if (found == states_.end()) return nullptr;
    return std::static_pointer_cast<T>(found->second);
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::type_index, std::shared_ptr<void>> states_;
};

}  // namespace zolt::app
