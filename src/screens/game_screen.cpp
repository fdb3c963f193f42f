// SPDX-License-Identifier: MIT
#include "screens/game_screen.h"

#include "game/match_state.h"
#include "game/screen_calls.h"
#include "platform/trace.h"
#include "screens/scene_assets.h"
#include "screens/selection_screen.h"

namespace screens {

WiggleState wiggleState;

namespace {

constexpr int8_t kWiggleLimit = 5;

bool LinesExist() {
  const SceneAssets& a = sceneAssets;
  return a.HDividers[0] && a.HDividers[1] && a.VDividers[0] && a.VDividers[1];
}

// A score past the strip's last digit has no picture.
Sprite* DigitFor(const std::array<SpritePtr, kDigits>& digits, uint16_t score) {
  return score < kDigits ? digits[score].get() : nullptr;
}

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
  const game::MatchState& m = game::matchState;
  const auto fade = static_cast<uint8_t>(m.markFade & 0xFF);
  const game::GameState loserState = mark == 1 ? game::kMarkTwoWon : game::kMarkOneWon;
  const game::GameState winnerState = mark == 1 ? game::kMarkOneWon : game::kMarkTwoWon;
  if (bit == m.lastComputerMove || m.gameState == loserState) return fade;
  if (m.gameState == winnerState && (bit & m.winningLine) == 0) return fade;
  return 0;
}

}  // namespace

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
    a.VDividers[0]->Draw(78, 42, 0);
    a.VDividers[1]->Draw(158, 42, 0);
    a.HDividers[0]->Draw(5, 122, 0);
    a.HDividers[1]->Draw(5, 202, 0);
  }
  if (a.BackButton) a.BackButton->ShowAt(5, 5, 0);
  platform::trace::Event("screen", {{"name", "game"}});
  for (int cell = 0; cell < kCells; ++cell) {
    a.BoardMarksOne[cell].reset();
    a.BoardMarksTwo[cell].reset();
  }
  AnimatedSprite* themeOne = a.MarkOneSprites[s.markOneChoice].get();
  AnimatedSprite* themeTwo = a.MarkTwoSprites[s.markTwoChoice].get();
  for (int cell = 0; cell < kCells; ++cell) {
    if (themeOne) a.BoardMarksOne[cell] = render::MakeAnimatedSpriteFrom(*themeOne);
    if (themeTwo) a.BoardMarksTwo[cell] = render::MakeAnimatedSpriteFrom(*themeTwo);
  }
  a.IndicatorOne = a.SmallMarkOneSprites[s.markOneChoice].get();
  a.IndicatorTwo = a.SmallMarkTwoSprites[s.markTwoChoice].get();
  game::matchState.gameState = game::kPlaying;
}

void DrawUpperLayer() {
  SceneAssets& a = sceneAssets;
  const game::MatchState& m = game::matchState;
  const WiggleState& w = wiggleState;
  if (Sprite* digit = DigitFor(a.ScoreDigitsOne, m.scoreOne)) digit->Draw(kScoreOneX, kScoreY, 0);
  if (Sprite* digit = DigitFor(a.ScoreDigitsTwo, m.scoreTwo)) digit->Draw(kScoreTwoX, kScoreY, 0);
  MoveWiggle();
  if (a.IndicatorOne && a.IndicatorTwo) {
    a.IndicatorOne->Erase();
    a.IndicatorTwo->Erase();
    a.IndicatorOne->Draw(kIndicatorOneX + w.wiggleXOne, kIndicatorY + w.wiggleYOne, 0);
    a.IndicatorTwo->Draw(kIndicatorTwoX + w.wiggleXTwo, kIndicatorY + w.wiggleYTwo, 0);
  }
}

void DrawBoardPass() {
  SceneAssets& a = sceneAssets;
  const game::Board& board = game::matchState.board;
  for (int cell = 0; cell < kCells; ++cell) {
    const uint32_t mark = board[cell];
    if (mark == 0) continue;
    AnimatedSprite* sprite = (mark == 1 ? a.BoardMarksOne[cell] : a.BoardMarksTwo[cell]).get();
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
    a.HDividers[0]->Erase();
    a.HDividers[1]->Erase();
    a.VDividers[0]->Erase();
    a.VDividers[1]->Erase();
  }
  if (a.IndicatorOne && a.IndicatorTwo) {
    a.IndicatorOne->Erase();
    a.IndicatorTwo->Erase();
  }
  if (a.BackButton) a.BackButton->Hide();
  Sprite* digitOne = DigitFor(a.ScoreDigitsOne, m.scoreOne);
  Sprite* digitTwo = DigitFor(a.ScoreDigitsTwo, m.scoreTwo);
  if (digitOne && digitTwo) {
    digitOne->Erase();
    digitTwo->Erase();
  }
}

void EraseBoardMark(int cell, uint32_t mark) {
  AnimatedSprite* sprite =
      (mark == 1 ? sceneAssets.BoardMarksOne[cell] : sceneAssets.BoardMarksTwo[cell]).get();
  if (sprite) sprite->Erase();
}

void EraseScoreDigit(uint32_t mark, uint16_t score) {
  Sprite* digit =
      DigitFor(mark == 1 ? sceneAssets.ScoreDigitsOne : sceneAssets.ScoreDigitsTwo, score);
  if (digit) digit->Erase();
}

void RestIndicators() {
  WiggleState& w = wiggleState;
  w.wiggleXOne = w.wiggleYOne = w.wiggleXTwo = w.wiggleYTwo = 0;
}

void InstallScreenCalls() {
  game::screenCalls = {RestIndicators, EraseBoardMark, LeaveGameScreen, EraseScoreDigit};
}

}  // namespace screens
