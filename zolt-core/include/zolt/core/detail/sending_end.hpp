#pragma once
#include <memory>
#include <utility>

namespace zolt::detail {

// A sending end of a channel-like state: copies are further sending ends, and the state is
// closed when the last one is gone. State has `std::atomic<std::size_t> senders` and close().
template <class State>
class SendingEnd {
 public:
  explicit SendingEnd(std::shared_ptr<State> state) : state_(std::move(state)) {
    state_->senders.fetch_add(1);
  }
  SendingEnd(const SendingEnd& other) : state_(other.state_) {
    if (state_) state_->senders.fetch_add(1);
  }
  SendingEnd(SendingEnd&& other) noexcept = default;
  SendingEnd& operator=(SendingEnd other) noexcept {
    std::swap(state_, other.state_);
    return *this;
  }
  ~SendingEnd() {
    if (state_ && state_->senders.fetch_sub(1) == 1) state_->close();
  }

  State& operator*() const { return *state_; }
  State* operator->() const { return state_.get(); }
  const std::shared_ptr<State>& shared() const { return state_; }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace zolt::detail
