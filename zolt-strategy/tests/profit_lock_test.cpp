#include <gtest/gtest.h>

#include <zolt/strategy/profit_lock.hpp>
#include <zolt/strategy/reentry_mode.hpp>

#include "document_cases.hpp"

namespace zolt::strategy {
namespace {

using testing::expect_rewritten;
using testing::rewritten;

TEST(MtmLock, AmountsAreWrittenAsStringsAndTheTrailOnlyWhenSet) {
  expect_rewritten<MtmLock>({
      {R"({"lockAt":5000,"lockTo":"2000.50"})", R"({"lockAt":"5000","lockTo":"2000.50"})"},
      {R"({"lockAt":"1","lockTo":"0","trailEvery":null,"trailBy":"250"})",
       R"({"lockAt":"1","lockTo":"0","trailBy":"250"})"},
      {R"({"trailBy":"5","trailEvery":"10","lockTo":"0","lockAt":"1"})",
       R"({"lockAt":"1","lockTo":"0","trailEvery":"10","trailBy":"5"})"},
      {R"({"lockAt":"1"})", "missing field `lockTo`"},
      {R"({"lockAt":null,"lockTo":"1"})",
       "invalid type: null, expected a Decimal type representing a fixed-point number"},
      {"[]", "invalid type: sequence, expected struct MtmLock"},
  });
}

TEST(ReEntryMode, TaggedByModeWithPctOnlyForMomentum) {
  expect_rewritten<ReEntryMode>({
      {R"({"mode":"asap","pct":"1"})", R"({"mode":"asap"})"},
      {R"({"mode":"cost"})", R"({"mode":"cost"})"},
      {R"({"pct":0.5,"mode":"momentum"})", R"({"mode":"momentum","pct":"0.5"})"},
      {R"({"mode":"momentum"})", "missing field `pct`"},
      {R"({"mode":"momentum","pct":null})",
       "invalid type: null, expected a Decimal type representing a fixed-point number"},
      {R"({"mode":"ASAP"})", "unknown variant `ASAP`, expected one of `asap`, `cost`, `momentum`"},
      {R"({"mode":"Asap"})", "unknown variant `Asap`, expected one of `asap`, `cost`, `momentum`"},
      {R"({"mode":"asap","mode":"cost"})", "duplicate field `mode`"},
      {R"({"pct":"1"})", "missing field `mode`"},
      {R"({"mode":1})", "invalid type: integer `1`, expected variant identifier"},
      {R"("asap")", "invalid type: string \"asap\", expected internally tagged enum ReEntryMode"},
  });
}

TEST(AfterLock, ReentryLeftOutWhenNoneAndRollAlwaysWritten) {
  expect_rewritten<AfterLock>({
      {"{}", R"({"roll":false})"},
      {R"({"reentry":null,"roll":true})", R"({"roll":true})"},
      {R"({"roll":true,"reentry":{"minutes":15,"mode":"cool_off","points":"3"}})",
       R"({"reentry":{"mode":"cool_off","minutes":15},"roll":true})"},
      {R"({"reentry":{"mode":"premium_move","points":0.05}})",
       R"({"reentry":{"mode":"premium_move","points":"0.05"},"roll":false})"},
      {R"({"reentry":{"mode":"underlying_move","points":"40.0"}})",
       R"({"reentry":{"mode":"underlying_move","points":"40.0"},"roll":false})"},
      {R"({"roll":null})", "invalid type: null, expected a boolean"},
      {R"({"reentry":{"mode":"cool_off"}})", "missing field `minutes`"},
      {R"({"reentry":{"mode":"cool_off","minutes":"15"}})",
       "invalid type: string \"15\", expected u32"},
      {R"({"reentry":{"mode":"cool_off","minutes":1.5}})",
       "invalid type: floating point `1.5`, expected u32"},
      {R"({"reentry":{"mode":"cool_off","minutes":-1}})",
       "invalid value: integer `-1`, expected u32"},
      {R"({"reentry":{"mode":"premium_move","points":null}})",
       "invalid type: null, expected a Decimal type representing a fixed-point number"},
      {R"({"reentry":{"mode":"cooloff","minutes":1}})",
       "unknown variant `cooloff`, expected one of `cool_off`, `premium_move`, "
       "`underlying_move`"},
      {"true", "invalid type: boolean `true`, expected struct AfterLock"},
  });
}

}  // namespace
}  // namespace zolt::strategy
