// SPDX-License-Identifier: MIT
// Rounds and matches over time: the input guard, turns, the computer's fading move, outcomes,
// the win ramp, starters and scores.
#include <gtest/gtest.h>

#include <string>

#include "game/flow_fixture.h"

namespace flow_test {
namespace {

using game::matchState;

// Unsigned subtraction is what keeps the interval right across the wrap: 0x20 - 0xFFFFFFF0 modulo
// 2^32 is 0x30. Comparing the two ticks directly would put the later one first.
TEST(ElapsedSinceTest, CountsAcrossTheTickCountsWrap) {
  platform::headless::HeadlessOptions options;
  options.startTick = 0xFFFFFFF0u;
  platform::headless::HeadlessBackend backend(options);
  const uint32_t stamp = platform::GetTickCount();
  EXPECT_EQ(game::ElapsedSince(stamp), 0u);
  backend.Clock().Advance(0x30);  // the tick count is now 0x20, past the wrap
  EXPECT_EQ(platform::GetTickCount(), 0x20u);
  EXPECT_EQ(game::ElapsedSince(stamp), 0x30u);
}

struct GuardCase {
  // Clock time between entering the game screen and the tap; no frame step runs in between.
  uint32_t delayMs;
  bool accepted;
};

// Each parameter gets a newly built fixture, so no delay inherits clock time or a pending tap from
// another.
class TapGuardTest : public FlowTest, public ::testing::WithParamInterface<GuardCase> {};

// StartMatch is not used here because it waits out the guard itself. The cases at 500 and 501 ms
// pin the boundary: the elapsed time must exceed 500, not just reach it.
TEST_P(TapGuardTest, TapsAreLostUntilHalfASecondAfterTheNewRound) {
  matchState.mode = game::kTwoPlayers;
  EXPECT_TRUE(game::NewMatch());
  screens::EnterGameScreen();
  Wait(GetParam().delayMs);
  TapCell(4);
  EXPECT_EQ(matchState.tapPending, GetParam().accepted ? 1 : 0);
  // Shows that a refused tap is dropped, not delayed: after a tap at 500 ms this step runs at 545
  // ms, past the guard, and the board must still be empty.
  Step();
  EXPECT_EQ(BoardText(), GetParam().accepted ? "000010000" : "000000000");
  EXPECT_EQ(matchState.markOneToMove, GetParam().accepted ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Delays, TapGuardTest,
                         ::testing::Values(GuardCase{0, false}, GuardCase{250, false},
                                           GuardCase{500, false}, GuardCase{501, true},
                                           GuardCase{5000, true}),
                         [](const auto& info) {
                           // The names may hold no spaces or punctuation, so the delay is built
                           // into one word, such as After250Ms.
                           return "After" + std::to_string(info.param.delayMs) + "Ms";
                         });

TEST_F(FlowTest, ATapIsPlacedInTheNextFrameStepAndCheckedInTheOneAfter) {
  StartMatch(game::kTwoPlayers);
  // Mark 1 holds cells 0 and 1, so a tap on cell 2 completes the top row, whose mask is 1 + 2 + 4
  // = 7.
  SetBoard("110220000");
  TapCell(2);
  EXPECT_EQ(BoardText(), "110220000") << "the tap only waits for the frame step";
  Step();
  EXPECT_EQ(BoardText(), "111220000");
  // Placing a mark only requests the check. The round still counts as being played until the next
  // step has looked for a line.
  EXPECT_EQ(matchState.outcomeCheckPending, 1);
  EXPECT_EQ(matchState.gameState, game::kPlaying);
  Step();
  EXPECT_EQ(matchState.gameState, game::kMarkOneWon);
  EXPECT_EQ(matchState.winningLine, 7u);
  EXPECT_EQ(matchState.scoreOne, 1);
}

// The tap is recorded in every case and turned down only by the frame step, which must clear it.
// Otherwise it would stay pending and could be played on a later turn.
TEST_F(FlowTest, TapsThatPlaceNothingAreConsumedWithoutPassingTheTurn) {
  struct Case {
    const char* what;
    uint32_t mode;
    uint8_t markOneToMove;
    uint16_t x, y;
  };
  const Case cases[] = {
      {"occupied cell", game::kTwoPlayers, 1, CellX(0), CellY(0)},
      {"below the board", game::kTwoPlayers, 1, 120, 281},
      {"bottom edge of the screen", game::kTwoPlayers, 0, 120, 319},
      {"the computer's turn", game::kEasy, 0, CellX(5), CellY(5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartMatch(c.mode);
    SetBoard("100000000");
    // Set after StartMatch, because a new match gives the first turn to mark 1.
    matchState.markOneToMove = c.markOneToMove;
    game::GameTap(c.x, c.y);
    ASSERT_EQ(matchState.tapPending, 1);
    Wait(kFrameMs);
    screens::FrameStep();
    EXPECT_EQ(BoardText(), "100000000");
    EXPECT_EQ(matchState.markOneToMove, c.markOneToMove);
    EXPECT_EQ(matchState.tapPending, 0);
    EXPECT_EQ(matchState.outcomeCheckPending, 0);
    // Matters for the Easy case: it is the computer's turn, yet the step that discards the tap
    // must not also make the computer's move.
    EXPECT_EQ(matchState.computerMoveShowing, 0) << "the step that consumed the tap ends there";
  }
}

// The three cells form the falling diagonal but hold marks 1, 2 and 1, so no line ends the round.
// The last computer move stays 0 because mark 2 was placed by a tap.
TEST_F(FlowTest, InTwoPlayerModeTapsPlaceBothMarksInTurn) {
  StartMatch(game::kTwoPlayers);
  PlayerMove(0);
  PlayerMove(4);
  PlayerMove(8);
  EXPECT_EQ(BoardText(), "100020001");
  EXPECT_EQ(matchState.markOneToMove, 0);
  EXPECT_EQ(matchState.lastComputerMove, 0u);
}

TEST_F(FlowTest, TheComputersMarkFadesInOverTwentySixStepsBeforeItsOutcomeIsDecided) {
  StartMatch(game::kHard);
  TapCell(0);
  Step();  // places mark 1
  Step();  // checks it, and the computer answers a corner with the centre
  EXPECT_EQ(BoardText(), "100020000");
  // The move is kept as a cell bit, not an index: 16 is 1 << 4, the centre.
  EXPECT_EQ(matchState.lastComputerMove, 16u);
  EXPECT_EQ(matchState.markFade, 255);
  EXPECT_EQ(matchState.computerMoveShowing, 1);
  // The turn returns to the player as soon as the computer's mark is on the board, while it is
  // still fading in. That is what lets a tap cut the fade short.
  EXPECT_EQ(matchState.markOneToMove, 1);
  // From 245 down to 5 is 25 steps of 10. The 26th step would reach -5, so it has to stop at 0,
  // and it also clears the move that was showing.
  for (int fade = 245; fade >= 5; fade -= 10) {
    Step();
    ASSERT_EQ(matchState.markFade, fade);
    ASSERT_EQ(matchState.computerMoveShowing, 1);
  }
  Step();
  EXPECT_EQ(matchState.markFade, 0);
  EXPECT_EQ(matchState.lastComputerMove, 0u);
  EXPECT_EQ(matchState.computerMoveShowing, 0);
}

TEST_F(FlowTest, ATapDuringTheFadeEndsItAndIsPlacedInTheSameStep) {
  StartMatch(game::kHard);
  PlayerMove(0);
  // Three steps bring the fade from 255 to 225, well before its natural end, so only the tap can
  // account for it being over below.
  Step(3);
  ASSERT_EQ(matchState.computerMoveShowing, 1);
  TapCell(8);
  Step();
  EXPECT_EQ(matchState.computerMoveShowing, 0);
  EXPECT_EQ(matchState.markFade, 0);
  EXPECT_EQ(matchState.lastComputerMove, 0u);
  EXPECT_EQ(BoardText(), "100020001");
  EXPECT_EQ(matchState.markOneToMove, 0);
  EXPECT_EQ(matchState.outcomeCheckPending, 1);
}

TEST_F(FlowTest, TheComputerMovesInTheFirstStepOfARoundItBegins) {
  StartMatch(game::kHard);
  // Hands the opening turn to the computer without a player's move before it, so no outcome check
  // is pending and the first step is free to move.
  matchState.markOneToMove = 0;
  Step();
  EXPECT_EQ(BoardText(), "000020000") << "Hard opens in the centre";
  EXPECT_EQ(matchState.computerMoveShowing, 1);
}

TEST_F(FlowTest, TheComputersWinningMoveIsDecidedAtTheEndOfItsFade) {
  StartMatch(game::kMedium);
  // Both sides have two in a row: mark 1 threatens cell 2 and mark 2 can complete the middle row
  // at cell 5. That tells winning apart from blocking.
  SetBoard("110220000");
  matchState.markOneToMove = 0;
  Step();
  EXPECT_EQ(BoardText(), "110222000") << "Medium wins before it blocks";
  // The line is already on the board, but the round is not decided until the mark has finished
  // fading in.
  EXPECT_EQ(matchState.gameState, game::kPlaying);
  WaitOutComputerFade();
  EXPECT_EQ(matchState.gameState, game::kMarkTwoWon);
  EXPECT_EQ(matchState.winningLine, 56u);
  EXPECT_EQ(matchState.scoreTwo, 1);
  EXPECT_EQ(matchState.scoreOne, 0);
}

struct OutcomeCase {
  const char* what;
  const char* before;  // mark 1 to move
  int cell;
  game::GameState outcome;
  // Mask of the line's cells, with bit n for cell n; 273 is 1 + 16 + 256, the falling diagonal. It
  // is compared only when mark 1 wins, so the 0 in the other cases is a filler.
  uint32_t winningLine;
};

class OutcomeTest : public FlowTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTest, TheLastMarkDecidesTheRound) {
  StartMatch(game::kTwoPlayers);
  SetBoard(GetParam().before);
  // Covers both steps a move needs, one to place the mark and one to check it, so the outcome can
  // be read straight afterwards.
  PlayerMove(GetParam().cell);
  EXPECT_EQ(matchState.gameState, GetParam().outcome);
  if (GetParam().outcome == game::kMarkOneWon) {
    EXPECT_EQ(matchState.winningLine, GetParam().winningLine);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, OutcomeTest,
    ::testing::Values(
        // Top row and left column at once: the top row comes first in the test order.
        OutcomeCase{"two lines", "011100100", 0, game::kMarkOneWon, 7},
        // Both diagonals through the centre: the falling diagonal comes first.
        OutcomeCase{"both diagonals", "101000101", 4, game::kMarkOneWon, 273},
        OutcomeCase{"win on a full board", "121212210", 8, game::kMarkOneWon, 273},
        OutcomeCase{"draw", "121211202", 7, game::kDraw, 0},
        OutcomeCase{"nothing yet", "100000000", 4, game::kPlaying, 0}),
    [](const auto& info) {
      std::string name = info.param.what;
      // Test names cannot contain spaces, so "two lines" becomes "two_lines".
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

TEST_F(FlowTest, TheWinRampGatesTheNextRound) {
  StartMatch(game::kTwoPlayers);
  SetBoard("110220000");
  PlayerMove(2);
  ASSERT_EQ(matchState.gameState, game::kMarkOneWon);
  // The checking step ran its ramp before the check, so the ramp starts with the next step.
  EXPECT_EQ(matchState.markFade, 0);
  // Each pass taps before it steps, so the refused taps fall at ramp values 0, 5 and so on up to
  // 120. The last pass ends with the ramp at 125, where a tap is first accepted.
  for (int fade = 5; fade <= 125; fade += 5) {
    game::GameTap(120, 300);
    ASSERT_EQ(matchState.gameState, game::kMarkOneWon) << "refused below 125";
    Step();
    ASSERT_EQ(matchState.markFade, fade);
  }
  Step();
  EXPECT_EQ(matchState.markFade, 125) << "the ramp stops at 125";
  // The point lies below the board, whose last row ends at y = 280, so it can move the round on
  // without naming a cell.
  game::GameTap(120, 300);
  EXPECT_EQ(matchState.gameState, game::kPlaying);
  EXPECT_EQ(BoardText(), "000000000");
  EXPECT_EQ(matchState.markFade, 0);
  EXPECT_EQ(matchState.scoreOne, 1) << "a new round keeps the score";
}

TEST_F(FlowTest, AfterADrawATapStartsTheNextRoundAtOnce) {
  StartMatch(game::kTwoPlayers);
  SetBoard("121211202");
  // Cell 7 is the last empty one, and filling it with mark 1 completes no line for either side.
  PlayerMove(7);
  ASSERT_EQ(matchState.gameState, game::kDraw);
  // No steps are run first: a draw has no ramp to wait for.
  game::GameTap(120, 300);
  EXPECT_EQ(matchState.gameState, game::kPlaying);
  EXPECT_EQ(matchState.scoreOne + matchState.scoreTwo, 0);
}

TEST_F(FlowTest, TheStarterAlternatesByRoundAndCarriesOverIntoTheNextMatch) {
  StartMatch(game::kTwoPlayers);
  std::vector<int> starters;
  for (int round = 0; round < 3; ++round) {
    starters.push_back(matchState.markOneToMove);
    // When mark 2 starts, the helper first spends its turn on cell 8. Mark 2 then holds 8, 3 and
    // 4, which is no line, so mark 1 still wins on the top row.
    MarkOneWinsRound();
    ASSERT_EQ(matchState.gameState, game::kMarkOneWon);
    ASSERT_EQ(matchState.scoreOne, round + 1);
    Advance();
  }
  EXPECT_EQ(starters, (std::vector<int>{1, 0, 1}));
  // The third win ended the match: back on the selection screen with the scores at zero.
  EXPECT_EQ(matchState.gameState, game::kSelectionScreen);
  EXPECT_EQ(matchState.scoreOne, 0);
  EXPECT_EQ(matchState.markOneToMove, 1) << "every match begins with mark 1";
  EXPECT_EQ(matchState.markOneStarts, 1) << "toggled twice in three rounds";

  // Advance has already begun the new match by tapping after the third win, so only the game
  // screen is entered here. The second round below then shows that the starter flag survived: it
  // flips from 1 to 0.
  screens::EnterGameScreen();
  Wait(game::kInputGuardMs + 1);
  starters.clear();
  for (int round = 0; round < 2; ++round) {
    starters.push_back(matchState.markOneToMove);
    MarkOneWinsRound();
    Advance();
  }
  EXPECT_EQ(starters, (std::vector<int>{1, 0}));
}

TEST_F(FlowTest, ATapPendingAtTheRoundsEndIsPlayedInTheNextRound) {
  StartMatch(game::kTwoPlayers);
  SetBoard("110220000");
  TapCell(2);
  Step();      // mark 1 completes the top row
  TapCell(6);  // recorded before the step that ends the round
  // This step decides the outcome of the top row and ends the round before it gets to the tap on
  // cell 6, which therefore stays pending.
  Step();
  ASSERT_EQ(matchState.gameState, game::kMarkOneWon);
  EXPECT_EQ(matchState.tapPending, 1) << "still pending after the round's end";
  // Neither the ramp's steps nor the tap below the board that starts the next round may consume or
  // replace the waiting tap.
  Advance();
  ASSERT_EQ(matchState.gameState, game::kPlaying);
  ASSERT_EQ(matchState.markOneToMove, 0) << "mark 2 begins the second round";
  Step();
  // The old tap is played as mark 2, because the mark comes from whose turn it is now, not from
  // whose turn it was when the tap was made.
  EXPECT_EQ(BoardText(), "000000200");
}

TEST_F(FlowTest, BackDuringTheComputersFadeReturnsToTheSelectionScreen) {
  StartMatch(game::kHard);
  PlayerMove(0);
  Step(2);
  ASSERT_EQ(matchState.computerMoveShowing, 1);
  EXPECT_TRUE(game::NewMatch());  // what the back button's click does
  EXPECT_EQ(matchState.gameState, game::kSelectionScreen);
  EXPECT_EQ(BoardText(), "000000000");
  // Thirty steps outlast the 26 of a whole fade, so a fade left running would have ended by now
  // and shown itself in the state, score or board.
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_EQ(matchState.computerMoveShowing, 0);
  EXPECT_EQ(matchState.gameState, game::kSelectionScreen);
  EXPECT_EQ(matchState.scoreOne + matchState.scoreTwo, 0);
  EXPECT_EQ(BoardText(), "000000000");
}

TEST_F(FlowTest, TheFirstFrameStepAfterGainingFocusStartsTheGameTune) {
  korvane_test::TempFolder folder;
  korvane_test::WritePackage(folder.Path() + "/Data.pkg", korvane_test::GamePackageEntries());
  Package package;
  OpenPackageAt(&package, folder.Path() + "/Data.pkg");
  // The tune object exists already because the fixture's constructor built the static audio;
  // loading fills it from the package and returns 0 on success.
  ASSERT_EQ(audio::LoadTune(&*audio::GameTune, &package, audio::NoteSounds.data(), 9,
                            audio::GameTuneNotes.data(), 58, 0, 1),
            0u);
  auto& device = Backend().WaveOut();
  StartMatch(game::kTwoPlayers);
  // Entering the game screen alone queues nothing; the tune starts from the frame step.
  EXPECT_EQ(device.QueuedBuffers(), 0u);

  Step();
  EXPECT_EQ(audio::audioOut.currentTune, &*audio::GameTune);
  ASSERT_EQ(device.QueuedBuffers(), 10u);
  // The tune's first note: C3, an eighth, 20 copies of the package's 110-sample clip.
  EXPECT_EQ(device.QueuedHeaders().front(), &audio::GameTune->sounds[7].header);
  // Each copy of the clip takes 220 bytes, 110 samples of two bytes, so the whole note is 4400
  // bytes.
  EXPECT_EQ(device.QueuedHeaders().front()->bufferLength, 20u * 220);

  // Later steps leave it playing on rather than starting it again.
  Wait(1000);
  audio::ServiceAudio();
  const uint16_t played = audio::GameTune->playedIndex;
  // The position must have left 0, or the comparison after the next step could not tell playing on
  // from starting again.
  ASSERT_GT(played, 0);
  Step();
  EXPECT_EQ(audio::GameTune->playedIndex, played);
  EXPECT_NE(device.QueuedHeaders().front(), &audio::GameTune->sounds[7].header);
  ClosePackage(&package);
}

}  // namespace
}  // namespace flow_test
