#include <algorithm>
#include <utility>
#include <zolt/engine/flatten.hpp>
#include <zolt/engine/flatten_summary.hpp>

namespace zolt::engine {
namespace {

// Each outcome into the summary; notes of a closing exit are dropped.
struct SummaryEntry {
  ExitSummary& summary;
  std::string key;

  void operator()(const ExitClosing&) const { summary.add_closing(); }
  void operator()(const ExitQuiet&) const {}
  void operator()(const ExitStopNotCancelled&) const {
    summary.add_not_closed(key +
                           ": its broker stop-loss could not be cancelled (it may be executing)");
  }
  void operator()(const ExitRefused& refused) const {
    summary.add_not_closed(key + ": " + refused.reason);
  }
  void operator()(const ExitFailed& failed) const {
    if (is_exit_hold_text(failed.reason)) {
      summary.add_held(key + ": " + failed.reason);
    } else {
      summary.add_not_closed(key + ": " + failed.reason);
    }
  }
};

Task<ExitSummaryResult> exit_each(ExitRequest request, TraderPtr trader,
                                  std::vector<OpenPosition> positions,
                                  store::IntentPurpose purpose) {
  ExitSummary summary(positions.size());
  for (const OpenPosition& position : positions) {
    const ExitOutcome outcome = co_await exit_open_position(trader, request, position, purpose);
    std::visit(SummaryEntry{summary, position.position.key.text()}, outcome);
  }
  co_return summary.result();
}

Task<ExitSummaryResult> flatten_on_strand(TraderPtr trader, TradingMode mode,
                                          std::string strategy_id, store::IntentPurpose purpose) {
  drop_strategy_baskets(*trader, mode, strategy_id);
  std::vector<OpenPosition> positions;
  for (OpenPosition& position : engine_positions_snapshot(*trader)) {
    if (position.strategy_id == strategy_id && position.position.mode == mode) {
      positions.push_back(std::move(position));
    }
  }
  co_return co_await exit_each(flatten_exit_request(purpose), trader, std::move(positions),
                               purpose);
}

}  // namespace

Task<ExitOutcome> exit_open_position(TraderPtr trader, ExitRequest request, OpenPosition position,
                                     store::IntentPurpose purpose) {
  if (!trader->hooks.engine_exit_position) {
    co_return ExitFailed{std::string(kNotInThisBuild)};
  }
  const broker::BrokerPosition& book = position.position;
  auto exit = trader->hooks.engine_exit_position(request, trader, position.strategy_id, book.key,
                                                 book.mode, book.product, purpose);
  co_return co_await std::move(exit);
}

void drop_strategy_baskets(Trader& trader, TradingMode mode, const std::string& strategy_id) {
  std::erase_if(trader.baskets, [&](const Basket& basket) {
    return basket.mode == mode && basket.strategy_id == strategy_id;
  });
}

Task<ExitSummaryResult> exit_positions_summary(ExitRequest request, TraderPtr trader,
                                               std::vector<OpenPosition> positions,
                                               store::IntentPurpose purpose) {
  auto work = [request, positions = std::move(positions), purpose](Trader& on_strand) mutable {
    return exit_each(request, on_strand.shared_from_this(), std::move(positions), purpose);
  };
  auto call = engine_call(std::move(trader), std::move(work));
  co_return co_await std::move(call);
}

ExitRequest flatten_exit_request(store::IntentPurpose purpose) {
  return purpose == store::IntentPurpose::Manual ? ExitRequest::user() : ExitRequest::signal();
}

Task<ExitSummaryResult> flatten_positions(TraderPtr trader, TradingMode mode,
                                          std::string strategy_id, store::IntentPurpose purpose) {
  auto work = [mode, strategy_id = std::move(strategy_id), purpose](Trader& on_strand) mutable {
    return flatten_on_strand(on_strand.shared_from_this(), mode, std::move(strategy_id), purpose);
  };
  auto call = engine_call(std::move(trader), std::move(work));
  co_return co_await std::move(call);
}

}  // namespace zolt::engine
