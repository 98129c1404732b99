#pragma once
// The wait of every engine loop: its next input or the shutdown signal, whichever comes first.
#include <boost/asio/experimental/awaitable_operators.hpp>
#include <optional>
#include <utility>
#include <zolt/core/task.hpp>
#include <zolt/core/watch.hpp>

namespace zolt::engine {

class ShutdownRace {
 public:
  explicit ShutdownRace(Watch<bool>::Receiver shutdown) : shutdown_(std::move(shutdown)) {}

  // The input, or none once the shutdown signal is true or its sender is gone. A change back
  // to false waits again; the input that lost the race is cancelled, which loses no value.
  template <class MakeInput>
  auto next(MakeInput make_input)
      -> Task<std::optional<typename decltype(make_input())::value_type>> {
    using namespace boost::asio::experimental::awaitable_operators;
    for (;;) {
      if (shutdown_.get()) co_return std::nullopt;
      auto input = make_input();
      auto signal = shutdown_.changed();
      auto either = std::move(input) || std::move(signal);
      auto woke = co_await std::move(either);
      if (woke.index() == 0) co_return std::move(std::get<0>(woke));
      if (!std::get<1>(woke)) co_return std::nullopt;
    }
  }

  // Waits until the shutdown signal is true or its sender is gone.
  Task<void> ended() {
    while (!shutdown_.get()) {
      const bool open = co_await shutdown_.changed();
      if (!open) co_return;
    }
  }

 private:
  Watch<bool>::Receiver shutdown_;
};

}  // namespace zolt::engine
