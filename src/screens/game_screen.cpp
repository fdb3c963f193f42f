// SPDX-License-Identifier: MIT
#include "screens/game_screen.h"

#include "game/match_state.h"
#include "game/screen_calls.h"
#include "platform/trace.h"
#include "screens/scene_assets.h"
#include "screens/selection_screen.h"

namespace screens {

// Draws the game screen from the match held in game::matchState. EnterGameScreen draws the fixed
// parts, makes the cells' sprites and sets the state to playing; from then on the frame step calls
// DrawUpperLayer and DrawBoardPass, which read scores, turn and board afresh, until
// LeaveGameScreen erases the fixed parts. The rules reach the erasing calls through
// game::screenCalls, which InstallScreenCalls fills. Sprites come from the shared sceneAssets, and
// missing ones are skipped.
WiggleState wiggleState;

namespace {

constexpr int8_t kWiggleLimit = 5;

// The four lines are drawn and erased as a set, so one missing line leaves out all of them.
bool LinesExist() {
  const SceneAssets& a = sceneAssets;
  return a.hDividers[0] && a.hDividers[1] && a.vDividers[0] && a.vDividers[1];
}

// A score past the strip's last digit has no picture.
Sprite* DigitFor(const std::array<SpritePtr, kDigits>& digits, uint16_t score) {
  return score < kDigits ? digits[score].get() : nullptr;
}

// Moves one indicator at most: up and down for the winner, sideways for the side to move. Only the
// other side's offsets are cleared, so a winner keeps the x offset it had reached until
// RestIndicators clears it.
void MoveWiggle() {
  const game::MatchState& m = game::matchState;
  WiggleState& w = wiggleState;
  switch (m.gameState) {
    case game::kMarkOneWon:
      w.wiggleXTwo = w.wiggleYTwo = 0;
      StepWiggle(w.wiggleYOne, w.wiggleStepY);
      break;
    case game::kMarkTwoWon:
      w.wiggleXOne = w.wiggleYOne = 0;
      StepWiggle(w.wiggleYTwo, w.wiggleStepY);
      break;
    case game::kDraw:
      w.wiggleXOne = w.wiggleYOne = w.wiggleXTwo = w.wiggleYTwo = 0;
      break;
    case game::kPlaying:
      // Against the computer no indicator moves during play.
      if (m.mode != game::kTwoPlayers) break;
      if (m.markOneToMove) {
        w.wiggleXTwo = w.wiggleYTwo = 0;
        StepWiggle(w.wiggleXOne, w.wiggleStepX);
      } else {
        w.wiggleXOne = w.wiggleYOne = 0;
        StepWiggle(w.wiggleXTwo, w.wiggleStepX);
      }
      break;
    default:
      break;
  }
}

// The fade of a mark in the board pass: the computer's newest mark fades in, and after a won
// round every mark outside the winning line dims.
uint8_t MarkFade(uint32_t bit, uint32_t mark) {
  // Fade 0 draws a mark at full strength. When mark 2 has won, every mark 1 is in its loserState
  // and gets the fade, while a mark 2 gets it only if its bit is not in winningLine.
  const game::MatchState& m = game::matchState;
  const auto fade = static_cast<uint8_t>(m.markFade & 0xFF);
  const game::GameState loserState = mark == 1 ? game::kMarkTwoWon : game::kMarkOneWon;
  const game::GameState winnerState = mark == 1 ? game::kMarkOneWon : game::kMarkTwoWon;
  if (bit == m.lastComputerMove || m.gameState == loserState) return fade;
  if (m.gameState == winnerState && (bit & m.winningLine) == 0) return fade;
  return 0;
}

}  // namespace

// The limit is tested before the step is added, so the offset overshoots it by one: 5 is not above
// 5 and becomes 6, then 6 turns the step to -1 and gives 5. A step of 0 means the sway has never
// started.
void StepWiggle(int8_t& offset, int8_t& step) {
  if (step == 0) {
    step = 1;
  } else if (offset > kWiggleLimit) {
    step = -1;
  } else if (offset < -kWiggleLimit) {
    step = 1;
  }
  offset = static_cast<int8_t>(offset + step);
}

void EnterGameScreen() {
  SceneAssets& a = sceneAssets;
  const SelectionState& s = selectionState;
  if (LinesExist()) {
    a.vDividers[0]->Draw(78, 42, 0);
    a.vDividers[1]->Draw(158, 42, 0);
    a.hDividers[0]->Draw(5, 122, 0);
    a.hDividers[1]->Draw(5, 202, 0);
  }
  if (a.backButton) a.backButton->ShowAt(5, 5, 0);
  platform::trace::Event("screen", {{"name", "game"}});
  // Marks of the last match go first, so that a theme without a sprite leaves its cells empty
  // rather than showing the old theme.
  for (int cell = 0; cell < kCells; ++cell) {
    a.boardMarksOne[cell].reset();
    a.boardMarksTwo[cell].reset();
  }
  AnimatedSprite* themeOne = a.markOneSprites[s.markOneChoice].get();
  AnimatedSprite* themeTwo = a.markTwoSprites[s.markTwoChoice].get();
  // Each cell gets a sprite of its own for either side, as a mark is drawn at its own place and
  // EraseBoardMark takes it away alone.
  for (int cell = 0; cell < kCells; ++cell) {
    if (themeOne) a.boardMarksOne[cell] = render::MakeAnimatedSpriteFrom(*themeOne);
    if (themeTwo) a.boardMarksTwo[cell] = render::MakeAnimatedSpriteFrom(*themeTwo);
  }
  a.indicatorOne = a.smallMarkOneSprites[s.markOneChoice].get();
  a.indicatorTwo = a.smallMarkTwoSprites[s.markTwoChoice].get();
  // FrameStep chooses its drawing by this state, so the next step draws the upper layer instead of
  // the selection screen.
  game::matchState.gameState = game::kPlaying;
}

void DrawUpperLayer() {
  SceneAssets& a = sceneAssets;
  const game::MatchState& m = game::matchState;
  const WiggleState& w = wiggleState;
  if (Sprite* digit = DigitFor(a.scoreDigitsOne, m.scoreOne)) digit->Draw(kScoreOneX, kScoreY, 0);
  if (Sprite* digit = DigitFor(a.scoreDigitsTwo, m.scoreTwo)) digit->Draw(kScoreTwoX, kScoreY, 0);
  MoveWiggle();
  if (a.indicatorOne && a.indicatorTwo) {
    // Both are erased where they last stood before either is drawn at its new offset.
    a.indicatorOne->Erase();
    a.indicatorTwo->Erase();
    a.indicatorOne->Draw(kIndicatorOneX + w.wiggleXOne, kIndicatorY + w.wiggleYOne, 0);
    a.indicatorTwo->Draw(kIndicatorTwoX + w.wiggleXTwo, kIndicatorY + w.wiggleYTwo, 0);
  }
}

void DrawBoardPass() {
  SceneAssets& a = sceneAssets;
  const game::Board& board = game::matchState.board;
  for (int cell = 0; cell < kCells; ++cell) {
    const uint32_t mark = board[cell];
    if (mark == 0) continue;
    AnimatedSprite* sprite = (mark == 1 ? a.boardMarksOne[cell] : a.boardMarksTwo[cell]).get();
    if (sprite) {
      sprite->Draw(MarkPositions[cell].x, MarkPositions[cell].y,
                   MarkFade(game::CellBit[cell], mark));
    }
  }
}

void LeaveGameScreen() {
  SceneAssets& a = sceneAssets;
  const game::MatchState& m = game::matchState;
  if (LinesExist()) {
    a.hDividers[0]->Erase();
    a.hDividers[1]->Erase();
    a.vDividers[0]->Erase();
    a.vDividers[1]->Erase();
  }
  if (a.indicatorOne && a.indicatorTwo) {
    a.indicatorOne->Erase();
    a.indicatorTwo->Erase();
  }
  if (a.backButton) a.backButton->Hide();
  // The digits are found by the current scores, so this has to run before the scores change; with
  // a 3 on screen and the score already 4, the wrong sprite would be erased.
  Sprite* digitOne = DigitFor(a.scoreDigitsOne, m.scoreOne);
  Sprite* digitTwo = DigitFor(a.scoreDigitsTwo, m.scoreTwo);
  if (digitOne && digitTwo) {
    digitOne->Erase();
    digitTwo->Erase();
  }
}

void EraseBoardMark(int cell, uint32_t mark) {
  AnimatedSprite* sprite =
      (mark == 1 ? sceneAssets.boardMarksOne[cell] : sceneAssets.boardMarksTwo[cell]).get();
  if (sprite) sprite->Erase();
}

void EraseScoreDigit(uint32_t mark, uint16_t score) {
  Sprite* digit =
      DigitFor(mark == 1 ? sceneAssets.scoreDigitsOne : sceneAssets.scoreDigitsTwo, score);
  if (digit) digit->Erase();
}

void RestIndicators() {
  WiggleState& w = wiggleState;
  w.wiggleXOne = w.wiggleYOne = w.wiggleXTwo = w.wiggleYTwo = 0;
}

void InstallScreenCalls() {
  // The order has to match the members of game::screenCalls: RestIndicators and LeaveGameScreen
  // both take and return nothing, so the compiler would not notice them swapped.
  game::screenCalls = {RestIndicators, EraseBoardMark, LeaveGameScreen, EraseScoreDigit};
}

}  // namespace screens
