#include <boost/asio/co_spawn.hpp>
#include <exception>
#include <zolt/engine/engine_tasks.hpp>
#include <zolt/log/log.hpp>

namespace zolt::engine {

JoinHandle JoinHandle::spawn(Trader::Strand strand, Task<void> task, std::string_view name) {
  auto done = std::make_shared<Watch<bool>>(false);
  auto finish = [done, name = std::string(name)](std::exception_ptr failure) {
    if (failure) {
      try {
        std::rethrow_exception(failure);
      } catch (const std::exception& error) {
        log::error(kTraderLogTarget, "engine task failed", log::kv("task", name),
                   log::kv("error", std::string(error.what())));
      }
    }
    done->send(true);
  };
  boost::asio::co_spawn(strand, std::move(task), std::move(finish));
  return JoinHandle(std::move(done));
}

bool JoinHandle::finished() const { return done_->get(); }

Task<void> JoinHandle::join() const {
  auto watching = done_->subscribe();
  while (!watching.get()) co_await watching.changed();
}

}  // namespace zolt::engine
