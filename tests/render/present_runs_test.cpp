// SPDX-License-Identifier: MIT
// The changed-pixel present reads the marks eight at a time; whatever the runs of marks look
// like against those groups, it sends exactly the marked pixels and clears exactly their marks.
#include <gtest/gtest.h>

#include <functional>

#include "render/back_buffer.h"
#include "render_fixture.h"

namespace {

using platform::headless::DisplayLayout;
using render::BackBuffer;
using render::DirtyMap;
using render::kFrameHeight;
using render::kFrameWidth;

constexpr uint16_t kUntouched = 0xFFFF;

uint16_t Pattern(int x, int y) { return static_cast<uint16_t>((x * 13 + y * 241) % 0x7FFF + 1); }

struct RunsCase {
  const char* name;
  uint32_t displayWidth;  // the walk covers this many columns of each row
  std::function<uint8_t(int x, int y)> mark;
};

class PresentRunsTest : public render_test::FrameTest,
                        public ::testing::WithParamInterface<RunsCase> {};

TEST_P(PresentRunsTest, SendsExactlyTheMarkedPixels) {
  const RunsCase& c = GetParam();
  UseDisplay(DisplayLayout{.width = c.displayWidth, .height = kFrameHeight, .xPitch = 2,
                           .yPitch = static_cast<int32_t>(c.displayWidth * 2)});
  FillFrame(Pattern);
  display->Fill(kUntouched);
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) DirtyMap[y * kFrameWidth + x] = c.mark(x, y);
  }
  render::PresentChanges();
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < static_cast<int>(c.displayWidth); ++x) {
      const bool marked = c.mark(x, y) != 0;
      ASSERT_EQ(display->Pixel(x, y), marked ? Pattern(x, y) : kUntouched) << x << "," << y;
      ASSERT_EQ(DirtyMap[y * kFrameWidth + x], 0) << x << "," << y;
    }
    // Columns past the display's width are not walked, so their marks stay.
    for (int x = static_cast<int>(c.displayWidth); x < kFrameWidth; ++x) {
      ASSERT_EQ(DirtyMap[y * kFrameWidth + x], c.mark(x, y)) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PresentRunsTest,
    ::testing::Values(
        RunsCase{"every_pixel", 240, [](int, int) { return uint8_t{1}; }},
        RunsCase{"whole_groups_alternating", 240,
                 [](int x, int) { return uint8_t((x / 8) % 2); }},
        RunsCase{"runs_across_group_edges", 240,
                 [](int x, int y) { return uint8_t((x + y) % 11 < 5); }},
        RunsCase{"one_in_each_group", 240, [](int x, int y) { return uint8_t(x % 8 == y % 8); }},
        RunsCase{"all_but_one_in_each_group", 240,
                 [](int x, int y) { return uint8_t(x % 8 != y % 8); }},
        // Any byte other than 0 is a mark, not only the 1 the sprites write.
        RunsCase{"marks_other_than_one", 240,
                 [](int x, int) { return uint8_t(x % 3 == 0 ? 0 : x % 7 + 1); }},
        // A display narrower than the frame and not a whole number of groups wide.
        RunsCase{"narrow_display_tail", 203,
                 [](int x, int y) { return uint8_t((x * y) % 3 != 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
