#include <algorithm>
#include <map>
#include <zolt/paper/margin_estimate.hpp>
#include <zolt/paper/paper_broker.hpp>

#include "book_rules.hpp"

namespace zolt::paper {

namespace {

// The derivative exposures of one contract, netted for SPAN.
struct SpanGroup {
  std::int64_t net_quantity = 0;
  Decimal price;  // of its first exposure
};

bool blocks_margin(const PaperExposure& exposure) {
  return exposure.closing_quantity < exposure.quantity;
}

}  // namespace

PaperBroker::BookExposures PaperBroker::paper_exposures(std::optional<PaperExposure> extra) const {
  std::vector<PaperPosition> positions;
  {
    std::lock_guard lock(positions_mutex_);
    positions.reserve(positions_.size());
    for (const auto& [slot, position] : positions_) positions.push_back(position);
  }
  std::vector<broker::BrokerOrder> orders;
  {
    std::lock_guard lock(orders_mutex_);
    orders = orders_.all();
  }

  BookExposures book;
  for (const auto& position : positions) {
    book.realised += position.realised_pnl;
    if (position.net_quantity == 0) continue;
    const auto latest = ltp_cache_get(*market_, position.key);
    book.exposures.push_back({position.key, latest ? latest->ltp : position.average_price,
                              capped_magnitude(position.net_quantity), 0,
                              position.net_quantity < 0 ? Side::Sell : Side::Buy,
                              position.product});
  }
  for (const auto& order : orders) {
    if (!is_working(order.status)) continue;
    const std::uint32_t remaining =
        order.quantity > order.filled_quantity ? order.quantity - order.filled_quantity : 0;
    std::uint32_t closing = 0;
    const auto held = std::find_if(positions.begin(), positions.end(), [&](const auto& position) {
      return position.key == order.key && position.product == order.product;
    });
    if (held != positions.end()) {
      const auto q = held->net_quantity;
      if ((q > 0 && order.side == Side::Sell) || (q < 0 && order.side == Side::Buy)) {
        closing = std::min(remaining, capped_magnitude(q));
      }
    }
    Decimal price;
    if (order.price) {
      price = *order.price;
    } else if (const auto latest = ltp_cache_get(*market_, order.key)) {
      price = latest->ltp;
    } else if (order.trigger_price) {
      price = *order.trigger_price;
    }
    book.exposures.push_back({order.key, price, remaining, closing, order.side, order.product});
  }
  if (extra) book.exposures.push_back(std::move(*extra));
  return book;
}

Task<std::optional<Decimal>> PaperBroker::paper_option_strike(InstrumentKey key) {
  auto instrument = co_await lookup(std::move(key));
  if (!instrument) co_return std::nullopt;
  co_return instrument->strike;
}

Task<Decimal> PaperBroker::paper_used_margin(std::vector<PaperExposure> exposures) {
  const auto account = paper_account();
  const auto span_data = span();
  const auto source = instruments();
  std::erase_if(exposures, [](const auto& exposure) { return !blocks_margin(exposure); });
  Decimal used;

  if (span_data && source) {
    std::map<InstrumentKey, SpanGroup> groups;  // in exchange code, then symbol order
    for (const auto& exposure : exposures) {
      if (!derivative_exchange(exposure.key.exchange)) continue;
      auto [group, first] = groups.try_emplace(exposure.key, SpanGroup{0, exposure.price});
      group->second.net_quantity += signed_quantity(exposure.side, exposure.quantity);
    }
    std::vector<SpanLeg> legs;
    Decimal premium;
    bool priced = true;
    for (const auto& [key, group] : groups) {
      auto instrument = co_await lookup(key);
      if (!instrument) {
        priced = false;  // one unknown contract: the whole book goes by percentage
        break;
      }
      const bool option =
          instrument->kind == InstrumentKind::Ce || instrument->kind == InstrumentKind::Pe;
      if (group.net_quantity > 0 && option) {
        const auto latest = ltp_cache_get(*market_, key);
        premium += (latest ? latest->ltp : group.price) * Decimal(group.net_quantity);
      }
      if (group.net_quantity != 0) legs.push_back({std::move(*instrument), group.net_quantity});
    }
    if (priced && !groups.empty()) {
      const auto margin =
          legs.empty() ? std::optional<Decimal>(Decimal()) : span_data->portfolio_margin(legs);
      if (margin) {
        used += *margin + premium;
        std::erase_if(exposures, [](const auto& exposure) {
          return derivative_exchange(exposure.key.exchange);
        });
      }
    }
  }

  for (const auto& exposure : exposures) {
    const auto strike = co_await paper_option_strike(exposure.key);
    used += paper_margin_estimate(account, exposure.key, exposure.product, exposure.side,
                                  exposure.opening_quantity(), exposure.price, strike);
  }
  co_return used;
}

Task<PaperFunds> PaperBroker::paper_account_funds() {
  const auto account = paper_account();
  auto book = paper_exposures(std::nullopt);
  const Decimal used = co_await paper_used_margin(std::move(book.exposures));
  co_return PaperFunds{account.capital, book.realised, used,
                       account.capital + book.realised - used};
}

}  // namespace zolt::paper
