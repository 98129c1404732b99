#include <gtest/gtest.h>

#include <expected>
#include <zolt/paper/paper_matcher.hpp>
#include <zolt/testkit/log_capture.hpp>

#include "paper_fixture.hpp"

namespace zolt::paper {
namespace {

using namespace testing;

class PaperMatcher : public PaperFixture {
 protected:
  // A matcher still waiting for a tick holds the broker, and so the tick channel it waits on.
  ~PaperMatcher() override {
    stop.send(true);
    io.restart();
    io.poll();
  }

  void start() { start(cache->ticks().subscribe()); }
  void start(Broadcast<broker::PriceTick>::Receiver ticks) {
    boost::asio::co_spawn(io, paper_matcher(broker, std::move(ticks), stop.subscribe()),
                          [this](std::exception_ptr failure) {
                            ended = true;
                            if (failure) std::rethrow_exception(failure);
                          });
    io.restart();
    io.poll();
  }

  // A tick through the market cache at `seconds` past the start, handled before it returns.
  void tick(const InstrumentKey& key, const char* ltp, int seconds = 0) {
    const auto at = PreciseTime(kStart.time_since_epoch()) + std::chrono::seconds(seconds) +
                    std::chrono::microseconds(700);
    broker::publish_tick(*cache, {key, dec(ltp), at});
    io.restart();
    io.poll();
  }

  Watch<bool> stop{false};
  bool ended = false;
};

TEST_F(PaperMatcher, ALimitWaitsUntilATickReachesItAndFillsAtThatTick) {
  start();
  const auto id = placed(order(kInfy, Side::Buy, 10, OrderType::Limit, dec("100")));
  drain();
  tick(kInfy, "101", 1);
  tick(kInfy, "100.5", 2);
  tick(kTcs, "90", 3);
  EXPECT_TRUE(drain().empty());
  tick(kInfy, "99.5", 4);
  const auto sent = drain();
  EXPECT_EQ(shown(sent), (std::vector<std::string>{id + " complete", "fill " + id + " 10 @ 99.5"}));
  EXPECT_EQ(std::get<Fill>(sent[1]).at, kStart + std::chrono::seconds(4))
      << "the tick's time, to the millisecond";
  EXPECT_FALSE(ended);
}

TEST_F(PaperMatcher, AMarketOrderPlacedBeforeAnyPriceFillsOnTheFirstTick) {
  start();
  const auto id = placed(order(kInfy, Side::Sell, 3));
  drain();
  tick(kInfy, "250");
  EXPECT_EQ(shown(drain()),
            (std::vector<std::string>{id + " complete", "fill " + id + " 3 @ 249.92"}))
      << "no instrument source: 2 places";
}

TEST_F(PaperMatcher, LooksTickSizesUpOncePerInstrumentWithWorkingOrders) {
  start();
  // Placed before the instrument source is installed: nothing learnt yet.
  placed(order(kInfy, Side::Buy, 5, OrderType::Limit, dec("90")));
  placed(order(kTcs, Side::Buy, 5, OrderType::Limit, dec("90")));
  instruments->add(instrument(kInfy, "0.05"));  // TCS is missing from the master
  install_instruments();
  for (int second = 1; second < 4; ++second) {
    tick(kNiftyFut, "24000", second);
    tick(kInfy, "95", second);
    tick(kTcs, "95", second);
  }
  EXPECT_EQ(instruments->asked(kNiftyFut), 0) << "no working order";
  EXPECT_EQ(instruments->asked(kInfy), 1);
  EXPECT_EQ(instruments->asked(kTcs), 1) << "not asked again after finding nothing";

  const auto id = placed(order(kInfy, Side::Buy, 5, OrderType::SlM, std::nullopt, dec("99")));
  drain();
  tick(kInfy, "100", 4);
  EXPECT_EQ(shown(drain()),
            (std::vector<std::string>{id + " complete", "fill " + id + " 5 @ 100.05"}));
}

TEST_F(PaperMatcher, EndsOnTheStopSignalAndTicksAfterItAreNotMatched) {
  start();
  placed(order(kInfy, Side::Buy, 5));
  drain();
  stop.send(true);
  io.restart();
  io.poll();
  EXPECT_TRUE(ended);
  tick(kInfy, "100");
  EXPECT_TRUE(drain().empty());
  EXPECT_EQ(working().size(), 1u);
}

TEST_F(PaperMatcher, EndsWhenThePriceFeedCloses) {
  Broadcast<broker::PriceTick> feed(8);
  start(feed.subscribe());
  feed.close();
  io.restart();
  io.poll();
  EXPECT_TRUE(ended);
}

TEST_F(PaperMatcher, TheSpawnedMatcherSubscribesAtOnce) {
  spawn_paper_matcher(broker, stop.subscribe(), io.get_executor());
  placed(order(kInfy, Side::Buy, 5));
  drain();
  broker::publish_tick(*cache, {kInfy, dec("100"), PreciseTime{}});  // before the task first ran
  EXPECT_EQ(drain().size(), 2u);
}

TEST_F(PaperMatcher, WarnsOnceAboutTicksItFellBehindOnAndGoesOn) {
  const testkit::LogCapture capture;
  start();
  const auto id = placed(order(kInfy, Side::Buy, 5, OrderType::Limit, dec("50")));
  drain();
  for (std::size_t i = 0; i < broker::kPriceTickCapacity + 100; ++i) {
    broker::publish_tick(*cache, {kTcs, Decimal(100), PreciseTime{}});
  }
  tick(kInfy, "49");
  EXPECT_EQ(shown(drain()), (std::vector<std::string>{id + " complete", "fill " + id + " 5 @ 49"}));

  EXPECT_EQ(capture.count_ending_with(
                "WARN zolt_paper: paper matcher lagged behind price feed skipped=101"),
            1U);
  EXPECT_EQ(capture.lines_with("lagged").size(), 1U) << "one warning";
}

}  // namespace
}  // namespace zolt::paper
