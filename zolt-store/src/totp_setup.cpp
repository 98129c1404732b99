#include <zolt/store/key_custody.hpp>
#include <zolt/store/totp_setup.hpp>

namespace zolt::store {

void PendingTotpSlot::put(PendingTotp setup) {
  std::lock_guard lock(mutex_);
  pending_ = std::move(setup);
}

std::optional<PendingTotp> PendingTotpSlot::copy() const {
  std::lock_guard lock(mutex_);
  if (!pending_) return std::nullopt;
  return PendingTotp{copy_secret(pending_->secret), pending_->totp_was_on, pending_->created_at};
}

void PendingTotpSlot::clear() {
  std::lock_guard lock(mutex_);
  pending_.reset();
}

}  // namespace zolt::store
