#pragma once
// The coroutine vocabulary of the whole program: every asynchronous operation is a Task on the
// shared Asio runtime.
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/use_awaitable.hpp>

namespace zolt {

template <class T = void>
using Task = boost::asio::awaitable<T>;

}  // namespace zolt
