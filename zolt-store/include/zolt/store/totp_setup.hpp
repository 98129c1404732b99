#pragma once
// An authenticator being set up: the new secret waits here, not yet in force, until a code from
// the phone proves that the phone has it.
#include <chrono>
#include <mutex>
#include <optional>
#include <zolt/core/clock.hpp>
#include <zolt/core/secret.hpp>

namespace zolt::store {

inline constexpr std::chrono::seconds kPendingTotpLifetime{600};

struct PendingTotp {
  Secret secret;     // 32 characters of RFC 4648 base 32
  bool totp_was_on;  // the requirement was on when the setup began
  SteadyTime created_at;
};

// One setup at a time; a new one replaces (and wipes) the old. Thread-safe; never held across
// an await.
class PendingTotpSlot {
 public:
  void put(PendingTotp setup);
  // A copy of the setup, wiped like the original when it goes.
  std::optional<PendingTotp> copy() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::optional<PendingTotp> pending_;
};

}  // namespace zolt::store
