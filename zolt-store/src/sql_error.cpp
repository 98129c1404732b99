#include <fmt/format.h>

#include <zolt/store/sql/error.hpp>

namespace zolt::store::sql {

SqlError SqlError::engine(int code, std::string message) {
  return {SqlErrorKind::Engine, code, std::move(message)};
}

std::string SqlError::text() const {
  switch (kind) {
    case SqlErrorKind::Engine:
      return fmt::format("{} (code {})", message, code);
    case SqlErrorKind::PoolTimedOut:
      return "timed out waiting for a free database connection";
    case SqlErrorKind::PoolClosed:
      return "the database connection pool is closed";
  }
  return {};
}

}  // namespace zolt::store::sql
