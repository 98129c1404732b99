#include <gtest/gtest.h>

#include <zolt/store/candle_rows.hpp>

#include "rows_fixture.hpp"

namespace zolt::store {
namespace {

class CandleRows : public testing::RowDecoding {};

TEST_F(CandleRows, TakesValuesAsStored) {
  const testing::LiteralRow row = {{"ts", "1737000000"}, {"open", "101.25"}, {"high", "102.5"},
                                   {"low", "100.75"},    {"close", "101.0"}, {"volume", "1500.0"},
                                   {"oi", "NULL"}};
  EXPECT_EQ(decode(row, candle_from_row),
            (broker::Candle{1737000000, 101.25, 102.5, 100.75, 101.0, 1500.0, std::nullopt}));
  EXPECT_EQ(decode(row.with("oi", "0.0"), candle_from_row).oi, 0.0);
}

}  // namespace
}  // namespace zolt::store
