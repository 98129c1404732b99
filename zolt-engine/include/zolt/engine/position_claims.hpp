#pragma once
// At most one exit at a time per position: claims, exit-start stamps and the exit quantities in
// flight. A position counts as busy with an exit while it is claimed or while its exit-start
// stamp is less than 30 seconds old. Call on the engine's strand; guards and registrations may
// be dropped anywhere (their release then runs on the strand).
#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <zolt/core/clock.hpp>
#include <zolt/core/task.hpp>
#include <zolt/engine/position_key.hpp>
#include <zolt/engine/trader.hpp>

namespace zolt::engine {

inline constexpr std::chrono::seconds kExitRestartGap{30};
inline constexpr std::chrono::milliseconds kClaimPollInterval{20};

enum class ClaimRefusal {
  HeldByAnotherExit,  // the position exit turns it into kExitHoldAnotherExit
  StartedRecently,    // an exit of the position started less than 30 seconds ago
};

// A claim on a position; dropping it releases the claim unless a newer claim replaced it.
class PositionClaim {
 public:
  PositionClaim(PositionClaim&& other) noexcept;
  PositionClaim& operator=(PositionClaim&& other) noexcept;
  ~PositionClaim();

  const PositionKey& key() const { return key_; }
  std::uint64_t token() const { return token_; }

 private:
  friend std::expected<PositionClaim, ClaimRefusal> position_claim_acquire(Trader& trader,
                                                                           const PositionKey& key);
  friend std::optional<PositionClaim> position_claim_try(Trader& trader, const PositionKey& key);
  PositionClaim(TraderPtr trader, PositionKey key, std::uint64_t token)
      : trader_(std::move(trader)), key_(std::move(key)), token_(token) {}
  void release();

  TraderPtr trader_;  // none once moved from
  PositionKey key_;
  std::uint64_t token_ = 0;
};

// The position exit's claim: stamps the exit's start and claims, or refuses. Takes the stamps
// before the claims.
std::expected<PositionClaim, ClaimRefusal> position_claim_acquire(Trader& trader,
                                                                  const PositionKey& key);
// Claims when nobody holds the position; writes no stamp.
std::optional<PositionClaim> position_claim_try(Trader& trader, const PositionKey& key);
// The signal handling's claim: tries every 20 ms until `deadline` on the engine's clock; none
// once the deadline has passed.
Task<std::optional<PositionClaim>> position_claim_wait(TraderPtr trader, PositionKey key,
                                                       SteadyTime deadline);

// Exit quantity registered for a position before its exit order is sent; dropping it settles
// what it still holds.
class ExitRegistration {
 public:
  ExitRegistration(ExitRegistration&& other) noexcept;
  ExitRegistration& operator=(ExitRegistration&& other) noexcept;
  ~ExitRegistration();

  const PositionKey& key() const { return key_; }
  std::uint32_t quantity() const { return quantity_; }

 private:
  friend ExitRegistration exit_claim_register(Trader& trader, const PositionKey& key,
                                              std::uint32_t quantity);
  friend void exit_claim_settle(ExitRegistration& registration, std::uint32_t quantity);
  ExitRegistration(TraderPtr trader, PositionKey key, std::uint32_t quantity)
      : trader_(std::move(trader)), key_(std::move(key)), quantity_(quantity) {}
  void settle_rest();

  TraderPtr trader_;
  PositionKey key_;
  std::uint32_t quantity_ = 0;
};

ExitRegistration exit_claim_register(Trader& trader, const PositionKey& key,
                                     std::uint32_t quantity);
// Settles the smaller of `quantity` and what the registration still holds. On the strand.
void exit_claim_settle(ExitRegistration& registration, std::uint32_t quantity);

}  // namespace zolt::engine
