#include <zolt/store/sql/worker.hpp>

namespace zolt::store::sql {

Task<SqlResult<void>> ConnectionWorker::open(ConnectOptions options) {
  return blocking(
      [this, options = std::move(options)]() -> SqlResult<void> {
        auto opened = Connection::open(options);
        if (!opened) return std::unexpected(opened.error());
        connection_ = std::move(*opened);
        return {};
      },
      thread_);
}

Task<void> ConnectionWorker::close() {
  return blocking([this] { connection_.reset(); }, thread_);
}

}  // namespace zolt::store::sql
