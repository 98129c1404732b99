#include <boost/container_hash/hash.hpp>
#include <zolt/engine/position_key.hpp>

namespace zolt::engine {

PositionKey position_key_of(const store::Position& position) {
  const auto& book = position.position;
  return {book.mode, position.strategy_id, book.key.exchange, book.key.tradingsymbol, book.product};
}

}  // namespace zolt::engine

std::size_t std::hash<zolt::engine::PositionKey>::operator()(
    const zolt::engine::PositionKey& key) const noexcept {
  std::size_t seed = 0;
  boost::hash_combine(seed, static_cast<int>(key.mode));
  boost::hash_combine(seed, key.strategy_id);
  boost::hash_combine(seed, static_cast<int>(key.exchange));
  boost::hash_combine(seed, key.tradingsymbol);
  boost::hash_combine(seed, static_cast<int>(key.product));
  return seed;
}

std::size_t std::hash<zolt::engine::ModeScope>::operator()(
    const zolt::engine::ModeScope& key) const noexcept {
  std::size_t seed = 0;
  boost::hash_combine(seed, static_cast<int>(key.mode));
  boost::hash_combine(seed, key.scope);
  return seed;
}
