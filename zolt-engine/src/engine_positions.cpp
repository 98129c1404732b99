#include <zolt/engine/engine_positions.hpp>
#include <zolt/store/positions.hpp>
#include <zolt/store/sql/connection.hpp>

namespace zolt::engine {
namespace {

constexpr std::string_view kPositionAccount =
    "SELECT account_id FROM order_intent\n"
    "         WHERE mode = 'live' AND COALESCE(strategy_id, '') = ? AND exchange = ? AND "
    "tradingsymbol = ?\n"
    "           AND purpose IN ('entry', 'manual') AND status = 'placed' AND account_id IS NOT "
    "NULL\n"
    "         ORDER BY created_at DESC LIMIT 1";

}  // namespace

Task<TextResult> reload_engine_positions(TraderPtr trader) {
  auto read = store::load_open_positions(trader->store, std::nullopt);
  auto rows = co_await std::move(read);
  if (!rows) co_return std::unexpected(internal_error(rows.error()));
  auto install = [rows = std::move(*rows)](Trader& engine) mutable {
    engine.positions = std::move(rows);
  };
  co_await engine_call(trader, std::move(install));
  co_return TextResult{};
}

std::optional<std::string> strategy_account(const Trader& trader, const std::string& strategy_id) {
  if (const auto found = trader.strategies.find(strategy_id); found != trader.strategies.end()) {
    if (found->second.broker_account_id) return found->second.broker_account_id;
  }
  return engine_live_account(trader);
}

Task<std::optional<std::string>> position_account(TraderPtr trader, std::string strategy_id,
                                                  InstrumentKey contract) {
  auto query = [strategy_id, contract](store::sql::Connection& connection) {
    return connection.fetch_optional<std::string>(kPositionAccount, strategy_id,
                                                  exchange_code_text(contract.exchange),
                                                  contract.tradingsymbol);
  };
  auto job = trader->store.pool().run(std::move(query));
  auto found = co_await std::move(job);
  if (found && *found) co_return std::move(**found);
  auto fallback = [strategy_id](Trader& engine) { return strategy_account(engine, strategy_id); };
  co_return co_await engine_call(trader, std::move(fallback));
}

}  // namespace zolt::engine
