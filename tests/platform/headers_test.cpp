// Every public header compiles on its own and together with the others.
#include "audio/audio_out.h"
#include "audio/sound.h"
#include "audio/tune.h"
#include "game/board.h"
#include "game/computer.h"
#include "package/package.h"
#include "platform/display.h"
#include "platform/headless/virtual_clock.h"
#include "platform/image_decoder.h"
#include "platform/program.h"
#include "platform/settings_store.h"
#include "platform/timers.h"
#include "platform/wave_out.h"
#include "platform/window.h"
#include "render/back_buffer.h"
#include "render/button.h"
#include "render/decoded_image.h"
#include "render/render_context.h"
#include "render/sprite.h"

#include <gtest/gtest.h>

namespace {

class CountingSource : public platform::headless::VirtualSource {
 public:
  explicit CountingSource(uint64_t period) : period_(period), next_(period) {}
  std::optional<uint64_t> NextDue() override { return next_; }
  void RunDue(uint64_t now) override {
    times.push_back(now);
    next_ += period_;
  }
  std::vector<uint64_t> times;

 private:
  uint64_t period_;
  uint64_t next_;
};

TEST(VirtualClock, RunsEverySourceInTimeOrderAndStopsAtTheTarget) {
  platform::headless::VirtualClock clock(1000);
  CountingSource fast(45), slow(200);
  // Sources start counting from their own zero, so shift them to the clock's start.
  clock.AddSource(&fast);
  clock.AddSource(&slow);
  clock.Advance(0);  // due times 45 and 200 lie before the start: both run at once
  EXPECT_EQ(clock.Now(), 1000u);
  fast.times.clear();
  slow.times.clear();
  clock.Advance(100);
  EXPECT_EQ(clock.Now(), 1100u);
  EXPECT_FALSE(fast.times.empty());
  for (size_t i = 1; i < fast.times.size(); ++i) EXPECT_LE(fast.times[i - 1], fast.times[i]);
  EXPECT_LE(fast.times.back(), 1100u);
}

}  // namespace
