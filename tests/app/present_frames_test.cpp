// SPDX-License-Identifier: MIT
// The changed-pixel present over real frames of the game: the selection screen, a round and its
// win. The game plays with display memory away, so that each present it makes leaves its marks;
// after every action the test's own walk, pixel by pixel through the pitches, works out where
// each marked pixel must land, the game's present sends the marks into display memory filled
// with a colour of no picture, and all of display memory must agree with the walk, in every
// layout a device may have.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/shell_fixture.h"

namespace shell_test {
namespace {

using platform::headless::DisplayLayout;
using platform::headless::HeadlessBackend;
using render::kFrameHeight;
using render::kFrameWidth;

constexpr uint16_t kStartX = 120, kStartY = 285;

uint16_t CellX(int cell) { return static_cast<uint16_t>(40 + 80 * (cell % 3)); }
uint16_t CellY(int cell) { return static_cast<uint16_t>(80 + 80 * (cell / 3)); }

// What display memory holds before each present: a pixel sent that was not marked shows,
// unless its frame pixel happens to be this very grey.
constexpr uint16_t kUntouched = 0x0842;

class ReferenceWalk {
 public:
  explicit ReferenceWalk(HeadlessBackend& backend) : backend_(backend) {
    backend_.Display().SetHasMemory(false);
  }

  // Runs the action, then checks the present of whatever it marked. The marked pixels.
  int After(const std::function<void()>& action) {
    action();
    if (::testing::Test::HasFailure()) return 0;  // the first difference tells it
    auto& display = backend_.Display();
    const DisplayLayout& layout = display.Layout();
    display.Fill(kUntouched);
    std::vector<uint16_t> expected = display.Memory();
    int marked = 0;
    for (int y = 0; y < kFrameHeight; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) {
        const int i = y * kFrameWidth + x;
        if (render::DirtyMap[i] == 0) continue;
        const std::ptrdiff_t byte =
            std::ptrdiff_t(x) * layout.xPitch + std::ptrdiff_t(y) * layout.yPitch;
        expected[display.OriginIndex() + byte / 2] = render::BackBuffer[i];
        ++marked;
      }
    }
    display.SetHasMemory(true);
    render::PresentChanges();
    display.SetHasMemory(false);
    const std::vector<uint16_t>& memory = display.Memory();
    EXPECT_EQ(memory.size(), expected.size());
    for (size_t i = 0; i < memory.size() && i < expected.size(); ++i) {
      if (memory[i] != expected[i]) {
        ADD_FAILURE() << "display memory differs from the walk at cell " << i << " (origin "
                      << display.OriginIndex() << "): " << memory[i] << " for " << expected[i];
        break;
      }
    }
    for (int i = 0; i < render::kFramePixels; ++i) {
      if (render::DirtyMap[i] != 0) {
        ADD_FAILURE() << "a mark stayed at " << i % kFrameWidth << "," << i / kFrameWidth;
        break;
      }
    }
    return marked;
  }

  int Steps(int count) {
    int marked = 0;
    for (int i = 0; i < count; ++i) marked += After([this] { backend_.Wait(45); });
    return marked;
  }

 private:
  HeadlessBackend& backend_;
};

struct LayoutCase {
  const char* name;
  DisplayLayout layout;
};

class PresentFramesTest : public ShellTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PresentFramesTest, EveryFrameSendsWhatTheReferenceWalkSends) {
  platform::headless::HeadlessOptions options;
  options.display = GetParam().layout;
  const int code = Run(
      [](HeadlessBackend& backend) {
        WaitForSelectionScreen(backend);
        ReferenceWalk walk(backend);
        EXPECT_GT(walk.Steps(12), 12 * 1000) << "the selection screen animates";

        int marked = walk.After([&] {
          game::matchState.mode = game::kTwoPlayers;
          Tap(backend, kStartX, kStartY);
        });
        ASSERT_EQ(game::matchState.gameState, game::kPlaying);
        marked += walk.Steps(12);
        EXPECT_GT(marked, 10000) << "the game screen replaced the selection screen";

        // Mark 1 takes the top row while mark 2 plays the middle one.
        for (int cell : {0, 3, 1, 4, 2}) {
          walk.After([&] { Tap(backend, CellX(cell), CellY(cell)); });
          walk.Steps(4);
        }
        ASSERT_EQ(game::matchState.gameState, game::kMarkOneWon);
        EXPECT_GT(walk.Steps(30), 1000) << "the win ramp dims the losing marks";
      },
      options);
  EXPECT_EQ(code, 0) << Messages();
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PresentFramesTest,
    ::testing::Values(LayoutCase{"rows_565", DisplayLayout{}},
                      LayoutCase{"rows_555", DisplayLayout{.formatFlags = 0}},
                      LayoutCase{"bottom_up", DisplayLayout{.yPitch = -480}},
                      LayoutCase{"rotated", DisplayLayout{.xPitch = -640, .yPitch = 2}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shell_test
