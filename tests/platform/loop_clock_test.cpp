// SPDX-License-Identifier: MIT
// The loop's clock: virtual time moved on by real time, work at its own virtual times, and
// real time that the loop could not follow lost to the game.
#include "platform/virtual_time/loop_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::virtual_time::VirtualSource;
using platform::virtual_time::LoopClock;

// Work every period ms of virtual time, noting the times it ran at.
class Ticker : public VirtualSource {
 public:
  Ticker(uint64_t first, uint64_t period) : next_(first), period_(period) {}
  std::optional<uint64_t> NextDue() override { return next_; }
  void RunDue(uint64_t now) override {
    ran.push_back(now);
    next_ += period_;
  }
  std::vector<uint64_t> ran;

 private:
  uint64_t next_;
  uint64_t period_;
};

TEST(LoopClock, StartsAtTheRealTimesLowBitsAndRunsWorkAtItsOwnVirtualTimes) {
  const uint64_t real = (uint64_t{7} << 32) + 1000;
  LoopClock clock(real);
  EXPECT_EQ(clock.StartTick(), 1000u);
  EXPECT_EQ(clock.TickCount(), 1000u);
  Ticker ticker(1045, 45);
  clock.Clock().AddSource(&ticker);

  EXPECT_EQ(clock.MsUntilNextDue(real), 45u);
  EXPECT_EQ(clock.MsUntilNextDue(real + 30), 15u);
  ASSERT_TRUE(clock.CatchUp(real + 100));  // a late loop still runs each tick at its time
  EXPECT_EQ(ticker.ran, (std::vector<uint64_t>{1045, 1090}));
  EXPECT_EQ(clock.TickCount(), 1100u);
  EXPECT_EQ(clock.MsUntilNextDue(real + 100), 35u);
  EXPECT_EQ(clock.MsUntilNextDue(real + 200), 0u);
  clock.Clock().RemoveSource(&ticker);
}

TEST(LoopClock, TheClockNeverStepsFurtherThanItsLongestStep) {
  const uint64_t real = 50000;
  LoopClock clock(real);
  Ticker ticker(50045, 45);
  clock.Clock().AddSource(&ticker);
  // The loop stood still for an hour: the game sees half a second of it.
  ASSERT_TRUE(clock.CatchUp(real + 3600000));
  EXPECT_EQ(clock.Clock().Now(), 50000 + LoopClock::kLongestStepMs);
  EXPECT_EQ(ticker.ran.size(), LoopClock::kLongestStepMs / 45);
  // From there the clock goes on with real time again.
  ASSERT_TRUE(clock.CatchUp(real + 3600000 + 45));
  EXPECT_EQ(clock.Clock().Now(), 50000 + LoopClock::kLongestStepMs + 45);
  clock.Clock().RemoveSource(&ticker);
}

TEST(LoopClock, HeldTimeIsNotTheGames) {
  const uint64_t real = 1000;
  LoopClock clock(real);
  clock.Hold(real + 2000);  // a modal message, say
  EXPECT_EQ(clock.TickCount(), 1000u);
  ASSERT_TRUE(clock.CatchUp(real + 2010));
  EXPECT_EQ(clock.TickCount(), 1010u);
}

TEST(LoopClock, TheAfterEachHookCanStopTheCatchUp) {
  const uint64_t real = 0;
  LoopClock clock(real);
  Ticker ticker(10, 10);
  clock.Clock().AddSource(&ticker);
  int turns = 0;
  clock.Clock().SetAfterEach([&] { return ++turns < 2; });
  EXPECT_FALSE(clock.CatchUp(real + 100));
  EXPECT_EQ(ticker.ran, (std::vector<uint64_t>{10, 20}));
  EXPECT_EQ(clock.Clock().Now(), 20u);
  clock.Clock().SetAfterEach(nullptr);
  clock.Clock().RemoveSource(&ticker);
}

}  // namespace
