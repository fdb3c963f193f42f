// SPDX-License-Identifier: MIT
#include "platform/virtual_time/virtual_timers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::virtual_time::VirtualTimers;
using platform::virtual_time::VirtualClock;

struct Fired {
  uint32_t id;
  uint32_t time;
  bool operator==(const Fired&) const = default;
};

// Timer procedures are plain functions, so they report through this record.
struct TimerLog {
  std::vector<Fired> fired;
  // HandOver gets no timers argument, so it reaches the fixture's timers through this pointer,
  // which SetUp fills in before each test.
  VirtualTimers* timers = nullptr;
  void* window = nullptr;
  uint32_t message = 0;
};
TimerLog timerLog;

void Record(void* window, uint32_t message, uint32_t id, uint32_t time) {
  timerLog.window = window;
  timerLog.message = message;
  timerLog.fired.push_back({id, time});
}

// Fires once, then hands over to timer 2, as the logo fade hands over to the wait.
void HandOver(void* window, uint32_t message, uint32_t id, uint32_t time) {
  Record(window, message, id, time);
  // The timer is killed from inside its own procedure, so the timers must cope with their set
  // changing while one of them fires.
  timerLog.timers->Kill(id);
  timerLog.timers->Set(2, 200, Record);
}

class VirtualTimersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record is global and outlives each test, so it is emptied here to keep earlier firings
    // out of the next comparison.
    timerLog = TimerLog{};
    timerLog.timers = &timers;
  }
  // Declared before the timers, which are built from it, so it is constructed first and destroyed
  // last.
  VirtualClock clock{5000};
  VirtualTimers timers{clock};
};

TEST_F(VirtualTimersTest, FiresEveryPeriodWithTheTickCountOnTheCallingThread) {
  int token = 0;
  timers.SetWindowHandle(&token);
  timers.Set(101, 45, Record);
  clock.Advance(100);
  EXPECT_EQ(timerLog.fired, (std::vector<Fired>{{101, 5045}, {101, 5090}}));
  EXPECT_EQ(timerLog.window, &token);
  EXPECT_EQ(timerLog.message, platform::kMsgTimer);
  EXPECT_EQ(timers.TickCount(), 5100u);
}

TEST_F(VirtualTimersTest, SettingARunningTimerRestartsItsPeriodFromNow) {
  timers.Set(101, 45, Record);
  clock.Advance(30);
  timers.Set(101, 45, Record);
  clock.Advance(70);
  // The second Set at 5030 drops the firing due at 5045 and gives 5075; the one after, 5120, lies
  // past the end at 5100.
  EXPECT_EQ(timerLog.fired, (std::vector<Fired>{{101, 5075}}));
}

TEST_F(VirtualTimersTest, AKilledTimerStopsAndAProcedureMayKillAndSetTimers) {
  timers.Set(102, 45, HandOver);
  clock.Advance(500);
  // Timer 2 is set while 102 fires at 5045, so its period of 200 counts from there: 5245, 5445,
  // and then 5645, which is past 5500.
  EXPECT_EQ(timerLog.fired, (std::vector<Fired>{{102, 5045}, {2, 5245}, {2, 5445}}));
  EXPECT_FALSE(timers.IsRunning(102));
  timers.Kill(2);
  clock.Advance(1000);
  EXPECT_EQ(timerLog.fired.size(), 3u);
}

TEST_F(VirtualTimersTest, TimersDueTogetherFireInTheOrderTheyWereSet) {
  timers.Set(7, 100, Record);
  timers.Set(3, 50, Record);
  clock.Advance(100);
  // At 5100 both are due, and 7 goes first because it was set first, even though 3 has already
  // fired once.
  EXPECT_EQ(timerLog.fired, (std::vector<Fired>{{3, 5050}, {7, 5100}, {3, 5100}}));
}

}  // namespace
