// SPDX-License-Identifier: MIT
#include "platform/headless/headless_timers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::headless::HeadlessTimers;
using platform::headless::VirtualClock;

struct Fired {
  uint32_t id;
  uint32_t time;
  bool operator==(const Fired&) const = default;
};

// Timer procedures are plain functions, so they report through this record.
struct TimerLog {
  // In firing order; window and message below keep only the latest call's values.
  std::vector<Fired> fired;
  HeadlessTimers* timers = nullptr;
  void* window = nullptr;
  uint32_t message = 0;
};
// Shared by all the tests here, so SetUp has to reset it.
TimerLog timerLog;

void Record(void* window, uint32_t message, uint32_t id, uint32_t time) {
  timerLog.window = window;
  timerLog.message = message;
  timerLog.fired.push_back({id, time});
}

// Fires once, then hands over to timer 2, as the logo fade hands over to the wait.
void HandOver(void* window, uint32_t message, uint32_t id, uint32_t time) {
  Record(window, message, id, time);
  // Without this, timer 102 would go on firing every 45 and set timer 2 again each time.
  timerLog.timers->Kill(id);
  timerLog.timers->Set(2, 200, Record);
}

class HeadlessTimersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    timerLog = TimerLog{};
    // Set anew for each test, since the previous fixture's timers are gone.
    timerLog.timers = &timers;
  }
  // Must stay declared before timers, which is constructed from it.
  VirtualClock clock{5000};
  HeadlessTimers timers{clock};
};

TEST_F(HeadlessTimersTest, FiresEveryPeriodWithTheTickCountOnTheCallingThread) {
  int token = 0;
  timers.SetWindowHandle(&token);
  timers.Set(101, 45, Record);
  // Two periods of 45 fit into 100; the third would be due at 5135.
  clock.Advance(100);
  EXPECT_EQ(timerLog.fired, (std::vector<Fired>{{101, 5045}, {101, 5090}}));
  EXPECT_EQ(timerLog.window, &token);
  EXPECT_EQ(timerLog.message, platform::kMsgTimer);
  EXPECT_EQ(timers.TickCount(), 5100u);
}

TEST_F(HeadlessTimersTest, SettingARunningTimerRestartsItsPeriodFromNow) {
  timers.Set(101, 45, Record);
  clock.Advance(30);
  // The second call at 5030 moves the due time from 5045 to 5075, and the next one, 5120, lies
  // past the end at 5100.
  timers.Set(101, 45, Record);
  clock.Advance(70);
  EXPECT_EQ(timerLog.fired, (std::vector<Fired>{{101, 5075}}));
}

TEST_F(HeadlessTimersTest, AKilledTimerStopsAndAProcedureMayKillAndSetTimers) {
  timers.Set(102, 45, HandOver);
  // Timer 2 counts from the moment the procedure set it, 5045, and not from the end of the
  // advance, so it still fires twice within this one call.
  clock.Advance(500);
  EXPECT_EQ(timerLog.fired, (std::vector<Fired>{{102, 5045}, {2, 5245}, {2, 5445}}));
  EXPECT_FALSE(timers.IsRunning(102));
  timers.Kill(2);
  clock.Advance(1000);
  EXPECT_EQ(timerLog.fired.size(), 3u);
}

TEST_F(HeadlessTimersTest, TimersDueTogetherFireInTheOrderTheyWereSet) {
  timers.Set(7, 100, Record);
  timers.Set(3, 50, Record);
  clock.Advance(100);
  // At 5100 both are due, and 7 goes first because it was set first, although 3 has the shorter
  // period and has already fired.
  EXPECT_EQ(timerLog.fired, (std::vector<Fired>{{3, 5050}, {7, 5100}, {3, 5100}}));
}

}  // namespace
