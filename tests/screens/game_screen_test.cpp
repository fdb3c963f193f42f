// SPDX-License-Identifier: MIT
// The game screen: its set-up at a match start, the marks with the computer's fade-in and the
// win dimming, the indicators' sway, and its removal by a new match.
#include <gtest/gtest.h>

#include <vector>

#include "screens/scene_fixture.h"

namespace scene_test {
namespace {

using game::matchState;
using screens::MarkPositions;
using screens::wiggleState;

// Plays matches with simulated taps and frame steps, then reads back-buffer pixels and sprite
// positions to check what the game screen shows. StartGame builds the scene, sets the mode and
// taps Start; Move taps a cell and runs the steps that place and draw the mark. PassGuard has to
// come before the tap on Start, because taps right after a new match are ignored. The scene lives
// in globals, which the fixture releases after each test.
constexpr uint16_t kStartX = 120, kStartY = 285;

class GameScreenTest : public SceneTest {
 protected:
  // Writing the mode straight into matchState skips the mode buttons, so Hard works whatever level
  // is stored.
  void StartGame(uint32_t mode, int32_t level = 3) {
    StartOnSelectionScreen(level);
    matchState.mode = mode;
    PassGuard();
    Tap(kStartX, kStartY);
    ASSERT_EQ(matchState.gameState, game::kPlaying);
  }
  // Cells count row by row on an 80-pixel grid: cell 5 is column 2, row 1, so the tap lands at
  // (200, 160). A step draws before it places a pending tap, so the mark shows only in the second
  // one.
  void Move(int cell) {
    Tap(static_cast<uint16_t>(40 + 80 * (cell % 3)), static_cast<uint16_t>(80 + 80 * (cell / 3)));
    Step(2);
  }
  // The pixel at the middle of the cell's mark.
  static uint16_t MarkPixel(int cell) {
    return FramePixel(MarkPositions[cell].x + 25, MarkPositions[cell].y + 25);
  }
};

TEST_F(GameScreenTest, AMatchStartDrawsTheBoardAndMakesEachCellsMarksFromTheChosenThemes) {
  StartOnSelectionScreen(3);
  PassGuard();
  Tap(205, 136);  // mark 1: the scorpion
  Tap(145, 196);  // mark 2: the clam
  Tap(kStartX, kStartY);
  ASSERT_EQ(matchState.gameState, game::kPlaying);
  EXPECT_EQ(FramePixel(78, 42), ColourOf("Divider_Vertical.png"));
  EXPECT_EQ(FramePixel(161, 271), ColourOf("Divider_Vertical.png"));
  EXPECT_EQ(FramePixel(5, 122), ColourOf("Divider_Horizontal.png"));
  EXPECT_EQ(FramePixel(234, 205), ColourOf("Divider_Horizontal.png"));
  EXPECT_EQ(FramePixel(5, 5), ColourOf("BackButton.png"));
  EXPECT_TRUE(Assets().backButton->IsShown());
  for (int cell = 0; cell < screens::kCells; ++cell) {
    ASSERT_NE(Assets().boardMarksOne[cell], nullptr);
    ASSERT_NE(Assets().boardMarksTwo[cell], nullptr);
    // The cells share the decoded image of the chosen theme, but each has its own sprite object.
    EXPECT_EQ(Assets().boardMarksOne[cell]->image, Assets().markOneImages[2].get());
    EXPECT_EQ(Assets().boardMarksTwo[cell]->image, Assets().markTwoImages[1].get());
    EXPECT_NE(Assets().boardMarksOne[cell], Assets().markOneSprites[2]) << "each cell its own";
  }
  EXPECT_EQ(Assets().indicatorOne, Assets().smallMarkOneSprites[2].get());
  EXPECT_EQ(Assets().indicatorTwo, Assets().smallMarkTwoSprites[1].get());
  Step();
  EXPECT_EQ(FramePixel(75, 290), ColourOf("Score.png"));
  EXPECT_EQ(FramePixel(45, 290), ColourOf("Small_Scorpion.png"));
  EXPECT_EQ(FramePixel(130, 290), ColourOf("Small_Clam.png"));
}

TEST_F(GameScreenTest, TheComputersMarkFadesInAndATapBringsItToFullStrength) {
  StartGame(game::kHard);
  // Move's two steps also let the computer answer, so the centre is already taken while its mark
  // is still invisible.
  Move(0);
  ASSERT_EQ(matchState.board[4], 2u);
  Step();
  EXPECT_EQ(MarkPixel(4), ColourOf("Sky.jpg")) << "drawn with fade 255: invisible";
  EXPECT_EQ(MarkPixel(0), ColourOf("X_Spinning.png"));
  Step(10);
  const uint16_t halfway = MarkPixel(4);
  EXPECT_NE(halfway, ColourOf("Sky.jpg"));
  EXPECT_NE(halfway, ColourOf("O_Spinning.png"));
  // (200, 240) is the middle of the free cell 8. The tap both cuts the fade short and counts as a
  // move.
  Tap(40 + 160, 80 + 160);
  Step();  // ends the fade after drawing, and places the tap
  Step();
  EXPECT_EQ(MarkPixel(4), ColourOf("O_Spinning.png"));
  EXPECT_EQ(MarkPixel(8), ColourOf("X_Spinning.png"));
}

TEST_F(GameScreenTest, AfterAWinOnlyTheWinningLineKeepsItsStrength) {
  StartGame(game::kTwoPlayers);
  for (int cell : {4, 0, 2, 8, 6}) Move(cell);  // mark 1 wins the rising diagonal
  ASSERT_EQ(matchState.gameState, game::kMarkOneWon);
  // One bit per cell: cells 2, 4 and 6 give 4 + 16 + 64 = 84.
  ASSERT_EQ(matchState.winningLine, 84u);
  // By now the win ramp has run out: the losing marks are dimmed but still visible.
  Step(26);
  for (int cell : {2, 4, 6}) EXPECT_EQ(MarkPixel(cell), ColourOf("X_Spinning.png")) << cell;
  for (int cell : {0, 8}) {
    EXPECT_NE(MarkPixel(cell), ColourOf("O_Spinning.png")) << cell;
    EXPECT_NE(MarkPixel(cell), ColourOf("Sky.jpg")) << cell;
  }
}

TEST_F(GameScreenTest, AfterADrawNothingDims) {
  StartGame(game::kTwoPlayers);
  for (int cell : {0, 1, 2, 4, 3, 5, 7, 6, 8}) Move(cell);
  ASSERT_EQ(matchState.gameState, game::kDraw);
  Step(26);
  for (int cell : {0, 2, 3, 7, 8}) EXPECT_EQ(MarkPixel(cell), ColourOf("X_Spinning.png"));
  for (int cell : {1, 4, 5, 6}) EXPECT_EQ(MarkPixel(cell), ColourOf("O_Spinning.png"));
}

// From zero the first call moves upwards. The offset turns at 6 on call 6 and at -6 on call 18,
// and is back at 6 on call 30, so a full swing takes 24 calls.
TEST(WiggleTest, AnOffsetSwingsBetweenMinusAndPlusSix) {
  int8_t offset = 0, step = 0;
  std::vector<int> seen;
  for (int i = 0; i < 30; ++i) {
    screens::StepWiggle(offset, step);
    seen.push_back(offset);
  }
  const std::vector<int> expected = {1,  2,  3,  4,  5,  6,  5,  4,  3, 2, 1, 0, -1, -2, -3,
                                     -4, -5, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4,  5,  6};
  EXPECT_EQ(seen, expected);
}

TEST_F(GameScreenTest, InATwoPlayerMatchTheSideToMoveSwaysAndTheOtherStandsStill) {
  StartGame(game::kTwoPlayers);
  std::vector<int> xs;
  for (int i = 0; i < 8; ++i) {
    Step();
    xs.push_back(Assets().indicatorOne->lastX);
    EXPECT_EQ(Assets().indicatorTwo->lastX, 130);
  }
  // No step ran before the loop, so offsets 1 to 6, 5 and 4 are added to the base x of 45.
  EXPECT_EQ(xs, (std::vector<int>{46, 47, 48, 49, 50, 51, 50, 49}));
  Move(0);  // the step that places the mark still sways mark 1; the next one passes it on
  EXPECT_EQ(Assets().indicatorOne->lastX, 45) << "back at its base at once";
  EXPECT_NE(Assets().indicatorTwo->lastX, 130);
  EXPECT_EQ(Assets().indicatorOne->lastY, 290);
}

TEST_F(GameScreenTest, AgainstTheComputerNoIndicatorMovesDuringPlay) {
  StartGame(game::kEasy);
  Move(0);
  // A sway running since the start would stand at offset 4 after these 32 steps, so it could not
  // pass for an indicator at rest.
  Step(30);
  EXPECT_EQ(Assets().indicatorOne->lastX, 45);
  EXPECT_EQ(Assets().indicatorOne->lastY, 290);
  EXPECT_EQ(Assets().indicatorTwo->lastX, 130);
  EXPECT_EQ(Assets().indicatorTwo->lastY, 290);
}

TEST_F(GameScreenTest, TheWinnersIndicatorBobsAndTheLosersStandsAtItsBase) {
  StartGame(game::kTwoPlayers);
  for (int cell : {0, 3, 1, 4, 8, 5}) Move(cell);  // mark 2 wins the middle row
  ASSERT_EQ(matchState.gameState, game::kMarkTwoWon);
  int lowest = 290, highest = 290;
  // Thirty steps are more than a full swing of 24, so both 290 - 6 and 290 + 6 are reached from
  // any starting offset.
  for (int i = 0; i < 30; ++i) {
    Step();
    lowest = std::min(lowest, Assets().indicatorTwo->lastY);
    highest = std::max(highest, Assets().indicatorTwo->lastY);
    EXPECT_EQ(Assets().indicatorOne->lastX, 45);
    EXPECT_EQ(Assets().indicatorOne->lastY, 290);
  }
  EXPECT_EQ(lowest, 284);
  EXPECT_EQ(highest, 296);
  EXPECT_EQ(Assets().scoreDigitsTwo[1]->drawn, 1);
  EXPECT_EQ(Assets().scoreDigitsTwo[0]->drawn, 0) << "the old digit was erased at the win";
}

TEST_F(GameScreenTest, ANewMatchTakesTheGameScreenOffTheBackground) {
  StartGame(game::kTwoPlayers);
  Move(0);
  Step();
  ASSERT_EQ(FramePixel(80, 224), ColourOf("Divider_Vertical.png"));
  // No step follows before the pixel checks, so NewMatch itself has to erase everything.
  EXPECT_TRUE(game::NewMatch());
  EXPECT_EQ(FramePixel(80, 224), ColourOf("Sky.jpg"));
  EXPECT_EQ(FramePixel(100, 204), ColourOf("Sky.jpg"));
  EXPECT_EQ(FramePixel(20, 10), ColourOf("Sky.jpg"));
  EXPECT_EQ(FramePixel(50, 300), ColourOf("Sky.jpg"));
  EXPECT_EQ(FramePixel(80, 300), ColourOf("Sky.jpg"));
  EXPECT_EQ(MarkPixel(0), ColourOf("Sky.jpg"));
  EXPECT_FALSE(Assets().backButton->IsShown());
}

}  // namespace
}  // namespace scene_test
