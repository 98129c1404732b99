#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <zolt/paper/net_position.hpp>

#include "paper_fixture.hpp"

namespace zolt::paper {
namespace {

using testing::dec;
using testing::held;
using testing::kInfy;

TEST(PaperNetPosition, AFillOfNoUnitsOrBeyondTheRangeChangesNothing) {
  const Decimal most = dec("79228162514264337593543950335");
  struct Case {
    const char* what;
    PaperPosition position;
    Side side;
    std::uint32_t quantity;
    Decimal price;
  };
  const Case cases[] = {
      {"no units, flat", held(kInfy, 0, "0", "5"), Side::Buy, 0, dec("10")},
      {"no units, held", held(kInfy, -3, "90", "5"), Side::Buy, 0, dec("10")},
      {"an average beyond the decimal range", held(kInfy, 1, "79228162514264337593543950335"),
       Side::Buy, 1, most},
      {"a net quantity beyond 64 bits", held(kInfy, std::numeric_limits<std::int64_t>::min(), "1"),
       Side::Sell, 1, dec("1")},
  };
  for (const auto& c : cases) {
    auto position = c.position;
    paper_position_apply_fill(position, c.side, c.quantity, c.price);
    EXPECT_EQ(position, c.position) << c.what;
  }
}

}  // namespace
}  // namespace zolt::paper
