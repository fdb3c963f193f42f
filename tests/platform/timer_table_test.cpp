// SPDX-License-Identifier: MIT
#include "platform/virtual_time/timer_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Fires timers from a table by hand, with the time passed in, and notes the ids in a global list
// that a test must clear first.
std::vector<uint32_t> fired;

void Record(void*, uint32_t, uint32_t id, uint32_t) { fired.push_back(id); }

TEST(TimerTable, ALateLoopFiresATimerOnceAndCarriesOnAPeriodFromThen) {
  fired.clear();
  platform::virtual_time::TimerTable table;
  table.Set(101, 45, Record, 0);
  EXPECT_FALSE(table.FireOneDue(44, 44, nullptr));
  // Due at 45 but fired at 200, so the next is 200 + 45 = 245; at 250 it is 245 + 45 = 290.
  EXPECT_TRUE(table.FireOneDue(200, 200, nullptr));  // four periods late
  EXPECT_FALSE(table.FireOneDue(200, 200, nullptr));
  EXPECT_EQ(table.NextDue(), 245u);
  EXPECT_TRUE(table.FireOneDue(250, 250, nullptr));  // a little late: the beat is kept
  EXPECT_EQ(table.NextDue(), 290u);
  EXPECT_EQ(fired, (std::vector<uint32_t>{101, 101}));
}

TEST(TimerTable, AZeroPeriodIsOneMillisecond) {
  platform::virtual_time::TimerTable table;
  table.Set(7, 0, Record, 10);
  EXPECT_EQ(table.NextDue(), 11u);
}

}  // namespace
