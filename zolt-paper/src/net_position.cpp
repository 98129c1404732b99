#include <zolt/log/log.hpp>
#include <zolt/paper/net_position.hpp>
#include <zolt/paper/paper_matcher.hpp>

namespace zolt::paper {

void paper_position_apply_fill(PaperPosition& position, Side side, std::uint32_t quantity,
                               const Decimal& price) {
  const auto applied = broker::position_apply_fill(position, side, quantity, price);
  if (applied || applied.error() == broker::FillError::ZeroQuantity) return;
  log::error(kPaperLogTarget, "paper fill left out of the position",
             log::kv("key", position.key.text()), log::kv("side", json::enum_text(side)),
             log::kv("quantity", quantity), log::kv("price", price.text()),
             log::kv("error", broker::fill_error_text(applied.error())));
}

}  // namespace zolt::paper
