#include <algorithm>
#include <boost/asio/dispatch.hpp>
#include <zolt/engine/position_claims.hpp>

namespace zolt::engine {
namespace {

// Runs `change` on the engine's strand: at once when already there.
template <class Change>
void on_strand(const TraderPtr& trader, Change change) {
  boost::asio::dispatch(trader->strand,
                        [trader, change = std::move(change)]() mutable { change(*trader); });
}

bool started_recently(const Trader& trader, const PositionKey& key) {
  const auto stamp = trader.exit_started.find(key);
  if (stamp == trader.exit_started.end()) return false;
  // A stamp after the present instant gives no age, which counts as too recent.
  return trader.clock.steady_now() - stamp->second < kExitRestartGap;
}

void lower_in_flight(Trader& trader, const PositionKey& key, std::uint32_t quantity) {
  const auto entry = trader.exits_in_flight.find(key);
  if (entry == trader.exits_in_flight.end()) return;
  if (quantity >= entry->second) {
    trader.exits_in_flight.erase(entry);
  } else {
    entry->second -= quantity;
  }
}

}  // namespace

PositionClaim::PositionClaim(PositionClaim&& other) noexcept
    : trader_(std::move(other.trader_)), key_(std::move(other.key_)), token_(other.token_) {}

PositionClaim& PositionClaim::operator=(PositionClaim&& other) noexcept {
  if (this != &other) {
    release();
    trader_ = std::move(other.trader_);
    key_ = std::move(other.key_);
    token_ = other.token_;
  }
  return *this;
}

PositionClaim::~PositionClaim() { release(); }

void PositionClaim::release() {
  if (!trader_) return;
  on_strand(std::exchange(trader_, nullptr), [key = key_, token = token_](Trader& trader) {
    const auto held = trader.claims.find(key);
    if (held != trader.claims.end() && held->second == token) trader.claims.erase(held);
  });
}

std::expected<PositionClaim, ClaimRefusal> position_claim_acquire(Trader& trader,
                                                                  const PositionKey& key) {
  if (trader.claims.contains(key)) return std::unexpected(ClaimRefusal::HeldByAnotherExit);
  if (started_recently(trader, key)) return std::unexpected(ClaimRefusal::StartedRecently);
  trader.exit_started.insert_or_assign(key, trader.clock.steady_now());
  const auto token = next_sequence(trader);
  trader.claims.emplace(key, token);
  return PositionClaim(trader.shared_from_this(), key, token);
}

std::optional<PositionClaim> position_claim_try(Trader& trader, const PositionKey& key) {
  if (trader.claims.contains(key)) return std::nullopt;
  const auto token = next_sequence(trader);
  trader.claims.emplace(key, token);
  return PositionClaim(trader.shared_from_this(), key, token);
}

Task<std::optional<PositionClaim>> position_claim_wait(TraderPtr trader, PositionKey key,
                                                       SteadyTime deadline) {
  for (;;) {
    auto attempt = [key](Trader& engine) { return position_claim_try(engine, key); };
    auto claim = co_await engine_call(trader, std::move(attempt));
    if (claim) co_return claim;
    if (trader->clock.steady_now() >= deadline) co_return std::nullopt;
    co_await trader->clock.sleep_for(kClaimPollInterval);
  }
}

ExitRegistration::ExitRegistration(ExitRegistration&& other) noexcept
    : trader_(std::move(other.trader_)),
      key_(std::move(other.key_)),
      quantity_(std::exchange(other.quantity_, 0)) {}

ExitRegistration& ExitRegistration::operator=(ExitRegistration&& other) noexcept {
  if (this != &other) {
    settle_rest();
    trader_ = std::move(other.trader_);
    key_ = std::move(other.key_);
    quantity_ = std::exchange(other.quantity_, 0);
  }
  return *this;
}

ExitRegistration::~ExitRegistration() { settle_rest(); }

void ExitRegistration::settle_rest() {
  if (!trader_) return;
  const auto rest = std::exchange(quantity_, 0);
  on_strand(std::exchange(trader_, nullptr),
            [key = key_, rest](Trader& trader) { lower_in_flight(trader, key, rest); });
}

ExitRegistration exit_claim_register(Trader& trader, const PositionKey& key,
                                     std::uint32_t quantity) {
  trader.exits_in_flight[key] += quantity;
  return ExitRegistration(trader.shared_from_this(), key, quantity);
}

void exit_claim_settle(ExitRegistration& registration, std::uint32_t quantity) {
  if (!registration.trader_) return;
  const auto settled = std::min(quantity, registration.quantity_);
  registration.quantity_ -= settled;
  lower_in_flight(*registration.trader_, registration.key_, settled);
}

}  // namespace zolt::engine
