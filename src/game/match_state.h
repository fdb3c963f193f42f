// SPDX-License-Identifier: MIT
#pragma once
// The rule engine over time: which screen the game is on, whose turn it is, when a board tap
// is taken, when the computer moves, how rounds and matches end and what unlocks.
#include <cstdint>

#include "game/board.h"
#include "game/round_rules.h"

namespace game {

using GameState = uint32_t;
enum : GameState {
  kSelectionScreen = 0,
  kPlaying = 1,
  kMarkOneWon = 2,
  kMarkTwoWon = 3,
  kDraw = 4,
};

// Modes: 0 two players, 1 Easy, 2 Medium, 3 Hard; mark 2 is the computer in 1-3.
enum : uint32_t {
  kTwoPlayers = 0,
  kEasy = 1,
  kMedium = 2,
  kHard = 3,
};

constexpr uint32_t kInputGuardMs = 500;  // taps this soon after a new round or match are lost
constexpr int32_t kComputerFadeStart = 255;
constexpr int32_t kComputerFadeStep = 10;
constexpr int32_t kWinRampEnd = 125;
constexpr int32_t kWinRampStep = 5;

struct MatchState {
  GameState gameState = kSelectionScreen;
  uint32_t mode = kEasy;
  int32_t unlockedLevel = 1;
  uint8_t markOneToMove = 1;
  uint8_t markOneStarts = 1;
  Board board{};
  uint32_t winningLine = 0;
  uint16_t scoreOne = 0;
  uint16_t scoreTwo = 0;
  uint32_t lastComputerMove = 0;
  int32_t markFade = 0;
  uint8_t computerMoveShowing = 0;
  uint8_t outcomeCheckPending = 0;
  uint8_t tapPending = 0;
  uint16_t tapX = 0;
  uint16_t tapY = 0;
  uint32_t roundStartTime = 0;
  uint32_t matchStartTime = 0;
  // A level this session opened that the settings store could not keep; it stays offered.
  int32_t unsavedLevel = 0;
  uint8_t mediumJustUnlocked = 0;
  uint8_t hardJustUnlocked = 0;
  uint8_t firstFrameDone = 0;
};

extern MatchState matchState;

// Milliseconds from stamp to now, modulo 2^32, so correct across the tick count's wrap.
uint32_t ElapsedSince(uint32_t stamp);
void NewRound();
// False when the start-up it ran first closed the program.
[[nodiscard]] bool NewMatch();
// A pen-down on the game screen that no button took; it only records or advances.
void GameTap(uint16_t x, uint16_t y);
// The rules' two parts of the frame step (screens::FrameStep, every 45 ms once the game runs),
// before and after its drawing: the first step starts the game tune; after the drawing, with
// the board's masks as they stood before it, the win ramp moves on and the logic runs (the
// computer's fading mark, the outcome check, a pending tap, the computer's move).
void StartFrameStep();
void FinishFrameStep(const MarkMasks& masks);
void CheckOutcome(uint32_t maskOne, uint32_t maskTwo, uint32_t allMask);
// Mark 1 has just won a match's third round: a win at Easy or Medium opens the next level.
void ApplyUnlockRule();

}  // namespace game
