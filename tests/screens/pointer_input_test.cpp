// SPDX-License-Identifier: MIT
// Routing the pen: the close button's corner first, then the selection buttons or the back
// button and the board, with drag tracking and the half-second guards.
#include <gtest/gtest.h>

#include <string>

#include "screens/scene_fixture.h"

namespace scene_test {
namespace {

using game::matchState;
using screens::PenDown;
using screens::PenMove;
using screens::PenUp;
using screens::pointerState;

// Sends pen down, move and up events into the scene and checks which button or board cell takes
// them. A pen down presses a button or leaves a pending board tap, a move follows what lies under
// the pen, and the pen up performs the click. pointerState carries the tracked button and the
// hover flags from one event to the next, so their order matters. Clicks soon after a new match or
// round are ignored, which is why PassGuard comes before the taps.
constexpr uint16_t kStartX = 120, kStartY = 285;
constexpr uint16_t kBackX = 20, kBackY = 15;
constexpr uintptr_t kDown = platform::kKeyLButton;

struct Point {
  uint16_t x, y;
  bool onClose;
};

class CloseCornerTest : public SceneTest, public ::testing::WithParamInterface<Point> {};

// The button is drawn from (218, 4), but its touch area runs on to the top and right edges of the
// screen.
TEST_P(CloseCornerTest, EverythingRightOfAndAboveTheCloseButtonPressesIt) {
  StartOnSelectionScreen();
  PassGuard();
  PenDown(GetParam().x, GetParam().y, kDown);
  EXPECT_EQ(Assets().xButton->pressed, GetParam().onClose ? 1 : 0);
  // The same on the game screen.
  PenUp(GetParam().x, GetParam().y, 0);
  // Cleared by hand, so that the second check cannot pass on what the first press left behind.
  Assets().xButton->pressed = 0;
  Tap(kStartX, kStartY);
  ASSERT_EQ(matchState.gameState, game::kPlaying);
  // Off the close button, this pen down becomes a board tap at once, without waiting for the pen
  // up.
  PenDown(GetParam().x, GetParam().y, kDown);
  EXPECT_EQ(Assets().xButton->pressed, GetParam().onClose ? 1 : 0);
  // Start begins no new round, so the round's guard is long past.
  EXPECT_EQ(matchState.tapPending, GetParam().onClose ? 0 : 1);
}

// The points bracket the edges: x 218 presses and 217 does not, y 21 presses and 22 does not.
INSTANTIATE_TEST_SUITE_P(Points, CloseCornerTest,
                         ::testing::Values(Point{230, 2, true}, Point{239, 21, true},
                                           Point{218, 0, true}, Point{218, 4, true},
                                           Point{217, 10, false}, Point{230, 22, false}),
                         [](const auto& info) {
                           std::string name = "X";
                           name.append(std::to_string(info.param.x)).append("_Y");
                           return name.append(std::to_string(info.param.y));
                         });

TEST_F(SceneTest, TheCloseButtonFollowsAPenDraggedOntoAndOffIt) {
  StartOnSelectionScreen();
  PassGuard();
  screens::SceneAssets& a = Assets();
  // The pen goes down elsewhere, so the press has to come from the move alone.
  PenDown(100, 100, kDown);
  PenMove(230, 10, kDown);
  EXPECT_EQ(a.xButton->pressed, 1);
  EXPECT_EQ(pointerState.xButtonHover, 1);
  PenMove(231, 11, kDown);
  EXPECT_EQ(a.xButton->pressed, 1) << "staying on it";
  PenMove(100, 100, kDown);
  EXPECT_EQ(a.xButton->pressed, 0);
  EXPECT_EQ(pointerState.xButtonHover, 0);
  PenUp(100, 100, 0);
  EXPECT_EQ(pointerState.xButtonHover, 0);
  EXPECT_EQ(korvane_test::standInShell.closes, 0) << "released off it";
}

TEST_F(SceneTest, ReleasingTheCloseButtonClosesTheProgramOnce) {
  StartOnSelectionScreen();
  PassGuard();
  PenDown(230, 10, kDown);
  EXPECT_EQ(korvane_test::standInShell.closes, 0) << "not before the pen is lifted";
  PenUp(230, 10, 0);
  EXPECT_EQ(korvane_test::standInShell.closes, 1);
}

TEST_F(SceneTest, SelectionTapsWithinHalfASecondOfANewMatchAreIgnored) {
  StartOnSelectionScreen(3);
  Wait(400);  // 445 ms after the new match
  // Both halves of this tap fall inside the 500 ms guard, at 445 and 495 ms. The next one starts
  // at 505 ms and counts. Level 3 opens column 1, so a lock cannot be what stops the first tap.
  Tap(145, 76);
  EXPECT_EQ(screens::selectionState.backgroundChoice, 0);
  Wait(10);
  Tap(145, 76);
  EXPECT_EQ(screens::selectionState.backgroundChoice, 1);
}

TEST_F(SceneTest, DraggingOffAPressedButtonReleasesItWithoutAClick) {
  StartOnSelectionScreen();
  PassGuard();
  PenDown(kStartX, kStartY, kDown);
  EXPECT_EQ(pointerState.trackedButton, Assets().startButton.get());
  EXPECT_EQ(Assets().startButton->pressed, 1);
  PenMove(kStartX + 5, kStartY, kDown);
  EXPECT_EQ(Assets().startButton->pressed, 1);
  PenMove(10, 300, kDown);
  EXPECT_EQ(Assets().startButton->pressed, 0);
  EXPECT_EQ(pointerState.trackedButton, nullptr);
  // Nothing is tracked any more, so this pen up has no button to click.
  PenUp(10, 300, 0);
  EXPECT_EQ(matchState.gameState, game::kSelectionScreen);
}

TEST_F(SceneTest, DraggingOntoAButtonAndLiftingThePenClicksIt) {
  StartOnSelectionScreen();
  PassGuard();
  PenDown(10, 300, kDown);
  EXPECT_EQ(pointerState.trackedButton, nullptr);
  // A press need not begin on the button: the move starts the tracking, and the pen up clicks what
  // is tracked then.
  PenMove(kStartX, kStartY, kDown);
  EXPECT_EQ(pointerState.trackedButton, Assets().startButton.get());
  EXPECT_EQ(Assets().startButton->pressed, 1);
  PenUp(kStartX, kStartY, 0);
  EXPECT_EQ(pointerState.trackedButton, nullptr);
  EXPECT_EQ(matchState.gameState, game::kPlaying);
}

TEST_F(SceneTest, ALockedModeIsNoButtonAtAll) {
  StartOnSelectionScreen(1);
  PassGuard();
  PenDown(203, 240, kDown);  // Hard, drawn faded
  EXPECT_EQ(pointerState.trackedButton, nullptr);
  PenMove(204, 240, kDown);
  EXPECT_EQ(pointerState.trackedButton, nullptr);
  PenUp(204, 240, 0);
  EXPECT_EQ(matchState.mode, game::kEasy);
}

// The game screen of a two-player match, past the round's guard.
class GameScreenPenTest : public SceneTest {
 protected:
  void StartGame() {
    StartOnSelectionScreen();
    matchState.mode = game::kTwoPlayers;
    PassGuard();
    Tap(kStartX, kStartY);
    ASSERT_EQ(matchState.gameState, game::kPlaying);
    PassGuard();
  }
  // Mark 1 wins the top row, and the win ramp runs out.
  void WinRound() {
    // Mark 1 takes 0, 1 and 2, mark 2 takes 3 and 4. The steps are needed because a pen down only
    // records a tap, and a frame step places it.
    for (int cell : {0, 3, 1, 4, 2}) {
      Tap(static_cast<uint16_t>(40 + 80 * (cell % 3)), static_cast<uint16_t>(80 + 80 * (cell / 3)));
      Step(2);
    }
    ASSERT_EQ(matchState.gameState, game::kMarkOneWon);
    Step(26);
    ASSERT_EQ(matchState.markFade, game::kWinRampEnd);
  }
};

TEST_F(GameScreenPenTest, ThePenOnTheBackButtonNeverReachesTheBoard) {
  StartGame();
  for (game::GameState state : {game::kPlaying, game::kMarkOneWon, game::kDraw}) {
    SCOPED_TRACE(state);
    // With a finished round and the ramp at its end, a pen down on the board would start the next
    // round. An unchanged state therefore shows that the back button took the pen.
    matchState.gameState = state;
    matchState.markFade = game::kWinRampEnd;
    PenDown(kBackX, kBackY, kDown);
    EXPECT_EQ(Assets().backButton->pressed, 1);
    EXPECT_EQ(matchState.tapPending, 0);
    EXPECT_EQ(matchState.gameState, state) << "no step to the next round";
    // The loop sends no pen up, so the pressed state must be cleared before the next pass.
    Assets().backButton->pressed = 0;
  }
  matchState.gameState = game::kPlaying;
  Tap(kBackX, kBackY);
  EXPECT_EQ(matchState.gameState, game::kSelectionScreen);
  EXPECT_FALSE(Assets().backButton->IsShown());
}

TEST_F(GameScreenPenTest, ABoardTapOutsideTheBackButtonIsAMove) {
  StartGame();
  PenDown(45, 30, kDown);  // just right of the back button, in the top-left cell
  EXPECT_EQ(matchState.tapPending, 1);
  Step();
  EXPECT_EQ(matchState.board[0], 1u);
}

TEST_F(GameScreenPenTest, BackHoverFollowsThePenOnlyDuringPlay) {
  StartGame();
  PenDown(100, 100, kDown);
  PenMove(kBackX, kBackY, kDown);
  EXPECT_EQ(pointerState.backButtonHover, 1);
  EXPECT_EQ(Assets().backButton->pressed, 1);
  PenMove(100, 100, kDown);
  EXPECT_EQ(pointerState.backButtonHover, 0);
  EXPECT_EQ(Assets().backButton->pressed, 0);
  PenUp(100, 100, 0);
  for (game::GameState state : {game::kMarkOneWon, game::kMarkTwoWon, game::kDraw}) {
    // Only the state differs from the moves above, so the state alone must keep the button from
    // being pressed.
    matchState.gameState = state;
    PenMove(kBackX, kBackY, kDown);
    EXPECT_EQ(pointerState.backButtonHover, 0);
    EXPECT_EQ(Assets().backButton->pressed, 0);
  }
}

TEST_F(GameScreenPenTest, ThePenUpOfTheTapThatStartsARoundCannotClickBack) {
  StartGame();
  WinRound();
  PenDown(kBackX + 30, 60, kDown);  // next to the back button: the next round begins
  ASSERT_EQ(matchState.gameState, game::kPlaying);
  PenMove(kBackX, kBackY, kDown);  // dragged onto it, which presses it
  ASSERT_EQ(Assets().backButton->pressed, 1);
  // The drag was allowed to press the button; it is the pen up, 100 ms into the round, that the
  // guard ignores.
  Wait(100);
  PenUp(kBackX, kBackY, 0);
  EXPECT_EQ(matchState.gameState, game::kPlaying) << "within 500 ms of the new round";
}

TEST_F(GameScreenPenTest, ThePenUpOfTheTapThatEndsAMatchCannotClickASelectionButton) {
  StartGame();
  // With 2 wins already stored, the round won next is the third and ends the match.
  matchState.scoreOne = 2;
  WinRound();
  PenDown(kStartX, kStartY, kDown);  // back to the selection screen at once
  ASSERT_EQ(matchState.gameState, game::kSelectionScreen);
  // One step takes 45 ms, so the pen up below still falls inside the new match's 500 ms guard.
  Step();  // the selection screen is drawn, its Start button under the pen
  PenMove(kStartX + 1, kStartY, kDown);
  ASSERT_EQ(Assets().startButton->pressed, 1);
  PenUp(kStartX + 1, kStartY, 0);
  EXPECT_EQ(matchState.gameState, game::kSelectionScreen);
}

}  // namespace
}  // namespace scene_test
