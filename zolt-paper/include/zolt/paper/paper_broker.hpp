#pragma once
// The simulated broker account of paper mode. It routes orders through the same interface as a
// live adapter, checks them against a sandbox capital and a margin estimate, fills them at live
// prices from the market cache and reports every order change and fill on the report channel.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>
#include <zolt/broker/instrument_lookup.hpp>
#include <zolt/broker/market_cache.hpp>
#include <zolt/broker/order_api.hpp>
#include <zolt/core/async_mutex.hpp>
#include <zolt/core/channel.hpp>
#include <zolt/core/clock.hpp>
#include <zolt/core/decimal.hpp>
#include <zolt/core/task.hpp>
#include <zolt/core/time.hpp>
#include <zolt/core/trading.hpp>
#include <zolt/paper/account.hpp>
#include <zolt/paper/exposure.hpp>
#include <zolt/paper/paper_report.hpp>
#include <zolt/paper/span_risk_data.hpp>
#include <zolt/paper/working_book.hpp>

namespace zolt::paper {

// The book of working orders, the net positions and the account live in memory only; the engine
// keeps its own records from the reports, and they are what the next start restores from.
//
// Every operation may be called from any thread. Each member has its own lock, held only to copy
// or update it and never across an await. Placing serialises the funds check with the booking of
// the order, so orders placed at the same time never both pass on the same free funds. Shared by
// reference counting: coroutine operations need the broker alive until they finish.
class PaperBroker final : public broker::OrderApi {
 public:
  // The matcher and the place and modify paths read latest prices from `market`; `clock` gives
  // the times of orders and must outlive the broker.
  PaperBroker(std::shared_ptr<broker::MarketCache> market, UnboundedSender<PaperReport> reports,
              Clock& clock = system_clock());

  std::string_view id() const override { return "paper"; }
  bool is_paper() const override { return true; }
  // Refusals are Rejected with the reason; nothing is booked or reported then. A MARKET order
  // fills before the answer whenever the cache holds a price.
  Task<broker::BrokerResult<std::string>> place(broker::OrderRequest request) override;
  // Changes the fields present, unchecked; the quantity never drops below what is filled.
  Task<broker::BrokerResult<void>> modify(std::string order_id,
                                          broker::OrderChange change) override;
  Task<broker::BrokerResult<void>> cancel(std::string order_id) override;
  // The working book only: filled and cancelled orders reach the engine as reports.
  Task<broker::BrokerResult<broker::OrderBook>> orders() override;
  // Every position, flat ones with their realised P&L included.
  Task<broker::BrokerResult<std::vector<PaperPosition>>> positions() override;

  PaperAccount paper_account() const;
  // Replaces the whole account; callers read it first and change only the capital.
  void paper_set_capital(PaperAccount account);
  // Installs imported SPAN data, or removes it with nullptr.
  void paper_set_span_data(std::shared_ptr<const SpanRiskData> span);
  // The instrument master of the default broker account, installed once at start; until then
  // tick sizes, strikes and SPAN legs are done without.
  void paper_set_instrument_source(std::shared_ptr<broker::InstrumentLookup> source);

  // Start-up restore from the engine's records, reporting nothing. Orders of mode paper that
  // still work go into the book (a later one replaces an earlier one of the same id); paper
  // positions of one key and product merge into one.
  void paper_restore_orders(std::vector<broker::BrokerOrder> orders);
  void paper_load_positions(std::vector<PaperPosition> rows);

  Task<PaperFunds> paper_account_funds();

  struct BookExposures {
    std::vector<PaperExposure> exposures;  // positions, then working orders, then the extra one
    Decimal realised;                      // of every position, flat ones included
  };
  // A snapshot of the book as margin-bearing items.
  BookExposures paper_exposures(std::optional<PaperExposure> extra) const;
  // The margin the items block: derivatives by SPAN when SPAN data and the instrument master can
  // price all of them, everything else by the percentage estimate.
  Task<Decimal> paper_used_margin(std::vector<PaperExposure> exposures);
  // The key's strike in the instrument master; none without a source or a strike.
  Task<std::optional<Decimal>> paper_option_strike(InstrumentKey key);

  // Triggers and fills every working order of `key` that `price` reaches, books the fills into
  // the positions and reports them. Never awaits.
  void match_paper_orders(const InstrumentKey& key, const Decimal& price, UtcTime at,
                          bool from_alert);
  // Learns the key's tick size once, when a source is installed.
  Task<void> ensure_tick_size(InstrumentKey key);
  // Whether a tick from `key` should look its tick size up first: none is known yet, a source is
  // installed and an order works on the key.
  bool tick_size_wanted(const InstrumentKey& key) const;

  const broker::MarketCache& market() const { return *market_; }

 private:
  struct PositionSlot {
    InstrumentKey key;
    Product product;
    friend bool operator==(const PositionSlot&, const PositionSlot&) = default;
  };
  struct PositionSlotHash {
    std::size_t operator()(const PositionSlot& slot) const noexcept;
  };
  struct BookedFill {
    broker::BrokerOrder order;
    std::uint32_t quantity;
    Decimal price;
  };

  void report(PaperReport item);
  std::shared_ptr<const SpanRiskData> span() const;
  std::shared_ptr<broker::InstrumentLookup> instruments() const;
  Task<std::optional<broker::Instrument>> lookup(InstrumentKey key);
  std::int64_t net_quantity(const InstrumentKey& key, Product product) const;
  // The refusal text when the order needs more margin than the account has left.
  Task<std::optional<std::string>> funds_refusal(broker::OrderRequest request);
  std::optional<Decimal> tick_size(const InstrumentKey& key) const;
  void apply_fill(const BookedFill& fill, UtcTime at);
  // Matches the key at the cache's latest price, if it has one.
  void match_latest_price(const InstrumentKey& key);

  const std::shared_ptr<broker::MarketCache> market_;
  UnboundedSender<PaperReport> reports_;
  Clock& clock_;
  const Decimal slippage_bps_{3};

  mutable std::shared_mutex account_mutex_;
  PaperAccount account_;
  mutable std::shared_mutex span_mutex_;
  std::shared_ptr<const SpanRiskData> span_;
  mutable std::shared_mutex instruments_mutex_;
  std::shared_ptr<broker::InstrumentLookup> instruments_;

  mutable std::mutex orders_mutex_;
  WorkingBook orders_;
  mutable std::mutex positions_mutex_;
  std::unordered_map<PositionSlot, PaperPosition, PositionSlotHash> positions_;
  mutable std::mutex tick_sizes_mutex_;
  std::unordered_map<InstrumentKey, std::optional<Decimal>> tick_sizes_;

  std::atomic<std::uint64_t> next_order_no_;
  // Held from the funds check of a new order until it is in the book.
  AsyncMutex booking_;
};

}  // namespace zolt::paper
