// SPDX-License-Identifier: MIT
// The selection screen: its first look, the locked columns and modes, the choices, the
// click-through after a new level, and Start.
#include <gtest/gtest.h>

#include <string>

#include "screens/scene_fixture.h"

namespace scene_test {
namespace {

using game::matchState;
using screens::selectionState;

// Taps through the selection screen and compares pixels, frame positions and button visibility
// with the expected choices. StartOnSelectionScreen builds the scene, stores the level that
// decides which columns are open, and runs one step to draw the screen; PassGuard must follow
// before a tap counts. A tap changes the choice at once, while drawing the items again is left to
// the next step. Checks made before that step therefore show what the tap did by itself.
constexpr uint16_t kMarkOneRowCentre = 136;
// This row's pictures begin at y 171, and half of a 50-pixel mark frame gives 196.
constexpr uint16_t kMarkTwoRowCentre = 196;
// Mode items stand 60 pixels apart from x 0, so mode 2 gives 60 * 2 + 23 = 143.
constexpr uint16_t ModeCentreX(int mode) { return static_cast<uint16_t>(60 * mode + 23); }
constexpr uint16_t kModeCentreY = 240;

TEST_F(SceneTest, TheFirstSelectionScreenFramesColumnZeroWithEasySelected) {
  StartOnSelectionScreen();
  // A frame starts one pixel left of its column's picture: 60 * 1 - 1 = 59, then 119 and 179 for
  // the other columns.
  EXPECT_EQ(selectionState.markOneFrameX, 59);
  EXPECT_EQ(selectionState.markTwoFrameX, 59);
  EXPECT_EQ(selectionState.backgroundFrameX, 59);
  EXPECT_EQ(FramePixel(59, 50), ColourOf("Selection.png")) << "the frame's corner";
  EXPECT_EQ(FramePixel(60, 51), ColourOf("Sky_thumb.jpg"));
  EXPECT_EQ(FramePixel(59, 110), ColourOf("Selection.png"));
  EXPECT_EQ(FramePixel(60, 111), ColourOf("X_Spinning.png"));
  EXPECT_EQ(FramePixel(60, 171), ColourOf("O_Spinning.png"));
  EXPECT_EQ(FramePixel(20, 10), ColourOf("Words.png")) << "the heading";
  EXPECT_EQ(FramePixel(70, 260), ColourOf("Start.png"));
  EXPECT_EQ(FramePixel(60, 228), ColourOf("Easy_Selected.png"));
  EXPECT_EQ(FramePixel(0, 228), ColourOf("2-Player_Deselected.png"));
  // A mode has two buttons, one for each look, and showing the selected one means hiding the
  // other.
  EXPECT_TRUE(Assets().modeSelectedButtons[1]->IsShown());
  EXPECT_FALSE(Assets().modeDeselectedButtons[1]->IsShown());
  EXPECT_TRUE(Assets().xButton->IsShown());
}

// Level 1 opens the left column only, level 2 adds the middle one and level 3 the right one.
struct LockCase {
  int32_t level;
  bool middleOpen;
  bool rightOpen;
};

class LockTest : public SceneTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockTest, LockedColumnsAndModesAreFadedPicturesThatIgnoreThePen) {
  const LockCase& c = GetParam();
  StartOnSelectionScreen(c.level);
  const bool open[] = {true, c.middleOpen, c.rightOpen};
  const char* thumbs[] = {"Sky_thumb.jpg", "Ocean_thumb.jpg", "Sand_thumb.jpg"};
  const char* modes[] = {"2-Player_Deselected.png", "", "Medium_Deselected.png",
                         "Hard_Deselected.png"};
  for (int column = 0; column < screens::kColumns; ++column) {
    SCOPED_TRACE(column);
    EXPECT_EQ(Assets().thumbButtons[column]->IsShown(), open[column]);
    EXPECT_EQ(Assets().markOneButtons[column]->IsShown(), open[column]);
    EXPECT_EQ(Assets().markTwoButtons[column]->IsShown(), open[column]);
    const uint16_t thumb = FramePixel(ColumnCentre(column), kThumbRowCentre);
    if (open[column]) {
      EXPECT_EQ(thumb, ColourOf(thumbs[column]));
    } else {
      // A third of the picture over the backdrop: neither the one nor the other.
      EXPECT_NE(thumb, ColourOf(thumbs[column]));
      EXPECT_NE(thumb, ColourOf("Sky.jpg"));
    }
    // Easy is selected and so has no deselected look on screen. Columns 0, 1 and 2 therefore go
    // with modes 0, 2 and 3, and the two-player mode shares the flag that is true at each level.
    const int mode = column + 1 == 1 ? 0 : column + 1;  // modes 0, 2 and 3 are deselected
    EXPECT_EQ(Assets().modeDeselectedButtons[mode]->IsShown(), open[column]);
    if (!open[column]) {
      EXPECT_NE(FramePixel(ModeCentreX(mode), kModeCentreY), ColourOf(modes[mode]));
    }
  }
  PassGuard();
  // A new background hides the screen until the next frame step draws it again.
  Tap(ColumnCentre(2), kThumbRowCentre);
  Step();
  Tap(ColumnCentre(1), kMarkOneRowCentre);
  Tap(ModeCentreX(3), kModeCentreY);
  // The same taps are sent at each level. At level 2 the right background and Hard are ignored but
  // the middle mark is taken, which gives 0, 1 and Easy.
  EXPECT_EQ(selectionState.backgroundChoice, c.rightOpen ? 2 : 0);
  EXPECT_EQ(selectionState.markOneChoice, c.middleOpen ? 1 : 0);
  EXPECT_EQ(matchState.mode, c.rightOpen ? game::kHard : game::kEasy);
}

INSTANTIATE_TEST_SUITE_P(Levels, LockTest,
                         ::testing::Values(LockCase{1, false, false}, LockCase{2, true, false},
                                           LockCase{3, true, true}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(SceneTest, ANewlyUnlockedLevelIsChosenAtOnceInAllThreeRows) {
  StartOnSelectionScreen(1);
  WriteLevel(2);
  matchState.mode = game::kMedium;  // as the unlock rule leaves them
  matchState.mediumJustUnlocked = 1;
  EXPECT_TRUE(game::NewMatch());
  Step();
  // The flag must be used up here, or a later step could force the same choice again.
  EXPECT_EQ(matchState.mediumJustUnlocked, 0);
  EXPECT_EQ(selectionState.backgroundChoice, 1);
  EXPECT_EQ(selectionState.markOneChoice, 1);
  EXPECT_EQ(selectionState.markTwoChoice, 1);
  EXPECT_EQ(selectionState.markOneFrameX, 119);
  EXPECT_EQ(selectionState.backgroundFrameX, 119);
  EXPECT_EQ(FramePixel(239, 319), ColourOf("Ocean.jpg"));
  // The first step changed the background, which hides the items, so a second one is needed to
  // draw them over it.
  Step();
  EXPECT_TRUE(Assets().modeSelectedButtons[2]->IsShown());
  EXPECT_EQ(FramePixel(120, 228), ColourOf("Medium_Selected.png"));
  EXPECT_EQ(FramePixel(119, 50), ColourOf("Selection.png"));
  EXPECT_EQ(FramePixel(59, 50), ColourOf("Ocean.jpg")) << "the old frame is gone";
  EXPECT_EQ(FramePixel(218, 4), ColourOf("XButton.png")) << "the close button is back on top";
}

TEST_F(SceneTest, ChoosingAThemeMovesOnlyThatRowsFrame) {
  StartOnSelectionScreen(3);
  PassGuard();
  Tap(ColumnCentre(2), kMarkTwoRowCentre);
  EXPECT_EQ(selectionState.markTwoChoice, 2);
  EXPECT_EQ(selectionState.markTwoFrameX, 179);
  EXPECT_EQ(selectionState.markOneFrameX, 59);
  EXPECT_EQ(selectionState.backgroundFrameX, 59);
  EXPECT_EQ(selectionState.backgroundChoice, 0);
  // The state has already moved; this step draws the frame at its new place and brings the
  // backdrop back at the old one.
  Step();
  EXPECT_EQ(FramePixel(179, 170), ColourOf("Selection.png"));
  EXPECT_EQ(FramePixel(59, 170), ColourOf("Sky.jpg"));
}

TEST_F(SceneTest, TheChosenBackgroundTappedAgainChangesNothing) {
  StartOnSelectionScreen(3);
  PassGuard();
  Tap(ColumnCentre(0), kThumbRowCentre);
  EXPECT_EQ(selectionState.backgroundChoice, 0);
  // No step has run since the tap, and a real change of background would have left the button
  // hidden.
  EXPECT_TRUE(Assets().startButton->IsShown()) << "the screen was not hidden for a redraw";
  EXPECT_EQ(FramePixel(59, 50), ColourOf("Selection.png"));
}

TEST_F(SceneTest, ANewBackgroundIsPaintedUnderTheScreenAtOnce) {
  StartOnSelectionScreen(3);
  PassGuard();
  Tap(ColumnCentre(2), kThumbRowCentre);
  EXPECT_EQ(selectionState.backgroundChoice, 2);
  EXPECT_EQ(selectionState.backgroundFrameX, 179);
  // Every item was hidden while the old picture lay under it, then the new one was painted.
  EXPECT_EQ(FramePixel(60, 51), ColourOf("Sand.jpg"));
  EXPECT_EQ(FramePixel(218, 4), ColourOf("Sand.jpg"));
  EXPECT_FALSE(Assets().xButton->IsShown());
  // The decoded picture is dropped once it is painted, so the slot is empty between changes.
  EXPECT_EQ(Assets().backgroundImage, nullptr);
  Step();
  EXPECT_EQ(FramePixel(60, 51), ColourOf("Sky_thumb.jpg"));
  EXPECT_EQ(FramePixel(179, 50), ColourOf("Selection.png"));
  EXPECT_TRUE(Assets().xButton->IsShown());
}

TEST_F(SceneTest, ABackgroundThatCannotBeDecodedLeavesTheOldPicture) {
  ASSERT_EQ(LoadScene(korvane_test::Without(korvane_test::GamePackageEntries(), "Ocean.jpg")), 0);
  // Level 3 opens column 1, so the tap below is accepted and only the missing picture can stop the
  // change.
  WriteLevel(3);
  EXPECT_TRUE(game::NewMatch());
  Step();
  PassGuard();
  Tap(ColumnCentre(1), kThumbRowCentre);
  // The choice and its frame move even though the picture fails, so here they say column 1 while
  // the first backdrop is still on screen.
  EXPECT_EQ(selectionState.backgroundChoice, 1) << "the choice has moved";
  EXPECT_EQ(selectionState.backgroundFrameX, 119);
  EXPECT_EQ(FramePixel(239, 319), ColourOf("Sky.jpg"));
  EXPECT_EQ(Assets().backgroundImage, nullptr) << "the failed picture is not kept";
  // No step has run since the tap, so a failed picture must leave the items on screen.
  EXPECT_TRUE(Assets().startButton->IsShown());
}

TEST_F(SceneTest, AModeTapSelectsItAndTheSelectedModeIgnoresTaps) {
  StartOnSelectionScreen(3);
  PassGuard();
  Tap(ModeCentreX(1), kModeCentreY);  // Easy, already selected
  EXPECT_EQ(matchState.mode, game::kEasy);
  Tap(ModeCentreX(0), kModeCentreY);
  EXPECT_EQ(matchState.mode, game::kTwoPlayers);
  // The tap itself hides the old selected look; the new looks of both modes are checked after the
  // next step.
  EXPECT_FALSE(Assets().modeSelectedButtons[1]->IsShown());
  Step();
  EXPECT_TRUE(Assets().modeSelectedButtons[0]->IsShown());
  EXPECT_TRUE(Assets().modeDeselectedButtons[1]->IsShown());
  EXPECT_EQ(FramePixel(0, 228), ColourOf("2-Player_Selected.png"));
  EXPECT_EQ(FramePixel(60, 228), ColourOf("Easy_Deselected.png"));
}

TEST_F(SceneTest, StartHidesEveryChoiceButLeavesTheCloseButton) {
  StartOnSelectionScreen(3);
  PassGuard();
  Tap(120, 285);
  EXPECT_EQ(matchState.gameState, game::kPlaying);
  // The list holds both looks of each mode, so the ones that were already hidden must stay hidden
  // too.
  for (render::Button* button : Assets().selectionButtons) EXPECT_FALSE(button->IsShown());
  EXPECT_TRUE(Assets().xButton->IsShown());
  EXPECT_EQ(FramePixel(100, 20), ColourOf("Sky.jpg")) << "the heading is gone";
  // The heading covered this point on the selection screen. No step has run, so the tap on Start
  // has already replaced it with the back button.
  EXPECT_EQ(FramePixel(20, 10), ColourOf("BackButton.png"));
  EXPECT_EQ(FramePixel(60, 111), ColourOf("Sky.jpg"));
  EXPECT_EQ(FramePixel(59, 50), ColourOf("Sky.jpg"));
  EXPECT_EQ(FramePixel(218, 4), ColourOf("XButton.png"));
}

}  // namespace
}  // namespace scene_test
