#pragma once
// How a connection is opened and set up, and how a pool manages its connections.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <zolt/core/secret.hpp>
#include <zolt/core/time.hpp>
#include <zolt/log/level.hpp>

namespace zolt::store::sql {

class Connection;

// The layer's own log of statements (target log::kSqlTarget), fed by the engine's profile
// callback: every statement at `statements`, those running `slow_after` or longer at `slow`.
// It names statements by their text as prepared, so bound values never reach the log.
struct StatementLog {
  std::optional<log::Level> statements = log::Level::Debug;
  std::optional<log::Level> slow = log::Level::Warn;
  std::chrono::nanoseconds slow_after = std::chrono::seconds(1);

  static StatementLog off() { return {std::nullopt, std::nullopt, std::chrono::nanoseconds(0)}; }
  bool enabled() const { return statements.has_value() || slow.has_value(); }
};

// Every connection executes, right after opening, one batch of "PRAGMA {name} = {value}; " for
// the pragmas that have a value, always in this order: key, journal_mode, foreign_keys,
// synchronous. The key therefore is always the first statement a connection runs.
struct ConnectOptions {
  std::filesystem::path file;
  bool create_if_missing = false;
  Milliseconds busy_timeout{5000};
  // The key pragma's value, already in the engine's syntax; shared by every connection of a pool
  // and wiped when the last one is gone.
  std::shared_ptr<const Secret> key;
  std::optional<std::string> journal_mode;
  std::optional<std::string> foreign_keys = "ON";
  std::optional<std::string> synchronous;
  std::size_t statement_cache_capacity = 100;
  StatementLog statement_log;
  // Runs on the connection's worker thread once the pragmas are set.
  std::function<void(Connection&)> after_connect;
};

struct PoolOptions {
  std::uint32_t max_connections = 8;
  Milliseconds acquire_timeout = std::chrono::seconds(10);
  Milliseconds idle_timeout = std::chrono::minutes(10);
  Milliseconds max_lifetime = std::chrono::minutes(30);
  // A hand-out that took this long or longer is logged at warn level.
  Milliseconds slow_acquire = std::chrono::seconds(2);
};

}  // namespace zolt::store::sql
