// SPDX-License-Identifier: MIT
#include "platform/virtual_time/virtual_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::virtual_time::VirtualClock;
using platform::virtual_time::VirtualSource;

// Fires every period from its first due time and logs "name@time".
class Ticker : public VirtualSource {
 public:
  // The log is held by reference, so several tickers can write to one list and their order of
  // running can be read from it.
  Ticker(std::string name, uint64_t first, uint64_t period, std::vector<std::string>& log)
      : name_(std::move(name)), next_(first), period_(period), log_(log) {}
  std::optional<uint64_t> NextDue() override { return next_; }
  void RunDue(uint64_t now) override {
    log_.push_back(name_ + "@" + std::to_string(now));
    // Moving the due time on is what ends the work for this moment; left as it was, the source
    // would still be due at the same time.
    next_ = now + period_;
  }

 private:
  std::string name_;
  uint64_t next_;
  uint64_t period_;
  std::vector<std::string>& log_;
};

TEST(VirtualClock, RunsSourcesInTimeOrderAndEndsAtTheTarget) {
  std::vector<std::string> log;
  VirtualClock clock(1000);
  Ticker fast("fast", 1045, 45, log), slow("slow", 1100, 100, log);
  clock.AddSource(&fast);
  clock.AddSource(&slow);
  EXPECT_TRUE(clock.Advance(200));
  EXPECT_EQ(clock.Now(), 1200u);
  // From 1000 to 1200, fast is next due at 1225 and so stops after 1180, while slow still runs at
  // 1200 because work due exactly at the target is included.
  const std::vector<std::string> expected = {"fast@1045", "fast@1090", "slow@1100", "fast@1135",
                                             "fast@1180", "slow@1200"};
  EXPECT_EQ(log, expected);
}

TEST(VirtualClock, WorkDueAtTheSameTimeRunsInTheOrderTheSourcesWereAdded) {
  std::vector<std::string> log;
  VirtualClock clock;
  Ticker first("first", 50, 50, log), second("second", 50, 50, log);
  // Added in the reverse of their declaration, so the expected log can only come from the order of
  // the AddSource calls.
  clock.AddSource(&second);
  clock.AddSource(&first);
  clock.Advance(50);
  EXPECT_EQ(log, (std::vector<std::string>{"second@50", "first@50"}));
}

TEST(VirtualClock, TheAfterEachHookRunsAfterEveryPieceOfWorkAndCanStopTheAdvance) {
  std::vector<std::string> log;
  VirtualClock clock;
  Ticker ticker("tick", 10, 10, log);
  clock.AddSource(&ticker);
  int calls = 0;
  // True lets the advance go on. The third call returns false, which stops it at 30, well short of
  // 100.
  clock.SetAfterEach([&] { return ++calls < 3; });
  EXPECT_FALSE(clock.Advance(100));
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(clock.Now(), 30u);  // left where the work that stopped it ran
  EXPECT_EQ(log.size(), 3u);
}

TEST(VirtualClock, TheTickCountWrapsAtTwoToTheThirtyTwo) {
  VirtualClock clock(0xFFFFFFF0u);
  // The sum is 0x100000010: Now() keeps all of it, while TickCount() keeps the low 32 bits, 0x10.
  clock.Advance(0x20);
  EXPECT_EQ(clock.TickCount(), 0x10u);
  EXPECT_EQ(clock.Now(), 0x100000010u);
}

TEST(VirtualClock, ARemovedSourceNoLongerRuns) {
  std::vector<std::string> log;
  VirtualClock clock;
  Ticker ticker("tick", 10, 10, log);
  clock.AddSource(&ticker);
  clock.Advance(10);
  // The ticker is next due at 20, so without the removal the second advance would log more ticks.
  clock.RemoveSource(&ticker);
  clock.Advance(100);
  EXPECT_EQ(log, (std::vector<std::string>{"tick@10"}));
}

}  // namespace
