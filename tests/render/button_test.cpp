// SPDX-License-Identifier: MIT
// Buttons: the looks they draw for each pen operation and the callbacks they call, by state.
#include <gtest/gtest.h>

#include <string>

#include "render/button.h"
#include "render_fixture.h"

namespace {

using render::BackBuffer;
using render::DirtyMap;
using render::kFrameHeight;
using render::kFrameWidth;
using render_test::FrameTest;
using render_test::SpritePtr;

// The callbacks are plain functions with no place for test state, so they share this log; SetUp
// clears it for each test.
std::string callLog;

// Calls are joined by single spaces in the order they happen, as in "down(55,65,1) up(56,66,0)",
// so one string comparison checks which callbacks ran, their order and their arguments.
int Logged(const char* what, int32_t x, int32_t y, uintptr_t keys) {
  callLog += std::string(callLog.empty() ? "" : " ") + what + "(" + std::to_string(x) + "," +
             std::to_string(y) + "," + std::to_string(keys) + ")";
  return 0;
}
int OnClick(int32_t x, int32_t y, uintptr_t keys, render::Button*) { return Logged("click", x, y, keys); }
int OnDown(int32_t x, int32_t y, uintptr_t keys, render::Button*) { return Logged("down", x, y, keys); }
int OnUp(int32_t x, int32_t y, uintptr_t keys, render::Button*) { return Logged("up", x, y, keys); }

// The two looks have different colours so that Where can tell them apart, and neither is 0,
// because a sprite without a mask treats black as clear.
constexpr uint16_t kNormal = 0x1111;
constexpr uint16_t kPressed = 0x2222;

class ButtonTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    callLog.clear();
    // The looks differ in size, 10 by 8 and 12 by 9, so a button's bottom-right corner tells which
    // of them was placed.
    normalImage = render_test::MakeImage16(10, 8, [](int, int) { return kNormal; });
    pressedImage = render_test::MakeImage16(12, 9, [](int, int) { return kPressed; });
    normal = MakeOver(normalImage.get());
    pressed = MakeOver(pressedImage.get());
  }
  SpritePtr MakeOver(render::DecodedImage* image) {
    return SpritePtr(render::MakeSprite(image, nullptr, BackBuffer, DirtyMap, kFrameWidth,
                                        kFrameHeight, 0, 0, image->width, image->height,
                                        image->width, render::kSameAsSource,
                                        render::kSameAsSource));
  }
  static uint16_t At(int x, int y) { return BackBuffer[y * kFrameWidth + x]; }
  // Where the frame shows the normal look: its top-left corner, or (-1, -1) when nowhere.
  static std::pair<int, int> Where(uint16_t look) {
    for (int y = 0; y < kFrameHeight; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) {
        if (At(x, y) == look) return {x, y};
      }
    }
    return {-1, -1};
  }

  // The images are declared before the sprites made from them, so the sprites are destroyed first.
  std::unique_ptr<render::DecodedImage> normalImage, pressedImage;
  SpritePtr normal, pressed;
};

struct StateCase {
  const char* name;
  const char* steps;  // s show at (50, 60), d down, u up, l leave, e enter, h hide, t stay, r redraw
  const char* calls;
  uint8_t pressed;
  uint8_t shown;
  // Without a pressed look, a pressed button draws its normal look two pixels right and down, so
  // (52, 62) stands for a press at (50, 60).
  std::pair<int, int> normalAt;
};

class ButtonStateTest : public ButtonTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ButtonStateTest, FollowsTheStateTable) {
  const StateCase& c = GetParam();
  render::Button button(normal.get(), nullptr, OnClick, OnDown, OnUp);
  for (const char* step = c.steps; *step != '\0'; ++step) {
    // Each operation passes its own coordinates, so the logged numbers show which step caused a
    // callback. Leaving is the exception: it passes (90, 95), but the up callback it triggers is
    // logged as up(0,0,0).
    switch (*step) {
      case 's': button.ShowAt(50, 60, 0); break;
      case 'S': button.ShowAt(100, 120, 0); break;
      case 'd': button.PenDown(55, 65, 1); break;
      case 'u': button.PenUp(56, 66, 0); break;
      case 'l': button.PenLeave(90, 95, 1); break;
      case 'e': button.PenEnter(57, 67, 1); break;
      case 'h': button.Hide(); break;
      case 't': button.PenStay(58, 68, 1); break;
      case 'r': button.Redraw(); break;
    }
  }
  EXPECT_EQ(callLog, c.calls);
  EXPECT_EQ(button.pressed, c.pressed);
  EXPECT_EQ(button.IsShown(), c.shown);
  EXPECT_EQ(Where(kNormal), c.normalAt);
}

// A click needs a release while the button is shown and pressed. In "sdlu" leaving has already
// cleared the press, so the later release calls up but not click; in "sdhu" the button is hidden,
// so the release clears the press and calls nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonStateTest,
    ::testing::Values(
        StateCase{"never_shown", "du", "", 0, 0, {-1, -1}},
        StateCase{"never_shown_pressed_by_enter", "e", "", 0, 0, {-1, -1}},
        StateCase{"shown", "s", "", 0, 1, {50, 60}},
        StateCase{"pressed_look_pushed_in", "sd", "down(55,65,1)", 1, 1, {52, 62}},
        StateCase{"press_and_release_clicks_once", "sdu", "down(55,65,1) up(56,66,0) click(56,66,0)",
                  0, 1, {50, 60}},
        StateCase{"release_without_press_does_not_click", "su", "up(56,66,0)", 0, 1, {50, 60}},
        StateCase{"drag_off_does_not_click", "sdlu",
                  "down(55,65,1) up(0,0,0) up(56,66,0)", 0, 1, {50, 60}},
        StateCase{"drag_on_and_release_clicks", "seu", "down(57,67,1) up(56,66,0) click(56,66,0)",
                  0, 1, {50, 60}},
        StateCase{"pressed_twice", "sdd", "down(55,65,1) down(55,65,1)", 1, 1, {52, 62}},
        StateCase{"stay_does_nothing", "sdt", "down(55,65,1)", 1, 1, {52, 62}},
        StateCase{"hide_erases_and_keeps_pressed", "sdh", "down(55,65,1)", 1, 0, {-1, -1}},
        StateCase{"hidden_ignores_the_pen", "shd", "", 0, 0, {-1, -1}},
        StateCase{"release_while_hidden_clears_pressed", "sdhu", "down(55,65,1)", 0, 0, {-1, -1}},
        StateCase{"hide_while_pressed_then_show", "sdhS", "down(55,65,1)", 1, 1, {102, 122}},
        StateCase{"redraw_shows_a_hidden_button", "shr", "", 0, 1, {50, 60}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, ItsRectangleIsThatOfTheLastLookShowAtPlaced) {
  render::Button button(normal.get(), nullptr, OnClick, nullptr, nullptr);
  EXPECT_EQ(button.TopLeft().x, 0);
  EXPECT_EQ(button.BottomRight().y, 0);
  button.ShowAt(50, 60, 0);
  // The corner is the position plus the size of the normal look: 50 + 10 and 60 + 8.
  EXPECT_EQ(button.BottomRight().x, 60);
  EXPECT_EQ(button.BottomRight().y, 68);
  button.PenDown(55, 65, 1);
  button.ShowAt(100, 120, 0);  // pressed, without a pressed look: only the corner moves
  EXPECT_EQ(button.TopLeft().x, 100);
  EXPECT_EQ(button.TopLeft().y, 120);
  EXPECT_EQ(button.BottomRight().x, 60);
  EXPECT_EQ(button.BottomRight().y, 68);
}

TEST_F(ButtonTest, APressedLookIsDrawnInPlaceOfTheNormalOne) {
  render::Button button(normal.get(), pressed.get(), OnClick, nullptr, nullptr);
  button.ShowAt(50, 60, 0);
  button.PenDown(55, 65, 1);
  EXPECT_EQ(Where(kNormal), std::make_pair(-1, -1));
  // A separate pressed look is drawn at the button's own corner, without the shift of two pixels
  // used when there is none.
  EXPECT_EQ(Where(kPressed), std::make_pair(50, 60));
  button.ShowAt(20, 30, 0);
  EXPECT_EQ(Where(kPressed), std::make_pair(20, 30));
  // Shown while pressed, the button takes its rectangle from the pressed look: 20 + 12 and 30 + 9.
  EXPECT_EQ(button.BottomRight().x, 32);
  EXPECT_EQ(button.BottomRight().y, 39);
  button.PenUp(21, 31, 0);
  // The pressed look is larger than the normal one, so it must be erased on release; drawing the
  // normal look over it would leave a rim of pressed pixels for Where to find.
  EXPECT_EQ(Where(kPressed), std::make_pair(-1, -1));
  EXPECT_EQ(Where(kNormal), std::make_pair(20, 30));
  // Down and up have no callbacks here, so the press logs nothing and the release logs only the
  // click.
  EXPECT_EQ(callLog, "click(21,31,0)");
}

TEST_F(ButtonTest, PenOperationsDrawWithTheFadeOfTheLastShowAt) {
  auto image = render_test::MakeImage16(4, 4, [](int, int) { return uint16_t{0xFFFF}; });
  auto mask = render_test::MakeMask(4, 4, [](int, int) { return uint8_t{255}; });
  SpritePtr faint(render::MakeSprite(image.get(), mask.get(), BackBuffer, DirtyMap, kFrameWidth,
                                     kFrameHeight, 0, 0, 4, 4, 4, render::kSameAsSource,
                                     render::kSameAsSource));
  render::Button button(faint.get(), nullptr, nullptr, nullptr, nullptr);
  // With alpha 255 and fade 170 the weight is 85, so white is mixed in at a third and the pixel
  // stays short of 0xFFFF.
  button.ShowAt(10, 10, 170);
  const uint16_t shown = At(10, 10);
  EXPECT_NE(shown, 0xFFFF);
  button.PenDown(11, 11, 1);
  // The pushed-in sprite starts at (12, 12), which the first drawing also covered. An equal colour
  // shows that the old drawing was erased first, since blending twice would give a brighter pixel.
  EXPECT_EQ(At(12, 12), shown);
  button.Redraw();  // always at fade 0
  // At fade 0 the weight is 255, which copies the white unchanged.
  EXPECT_EQ(At(12, 12), 0xFFFF);
}

}  // namespace
