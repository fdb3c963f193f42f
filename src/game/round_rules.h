// SPDX-License-Identifier: MIT
#pragma once
// How a round and a match end, apart from the scene: the same judgement for the game on one
// screen and for a match whose two players sit at two devices.
#include <cstdint>

#include "game/board.h"

namespace game {

constexpr uint16_t kRoundsToWin = 3;

struct RoundOutcome {
  uint32_t winner = 0;  // 1 or 2; 0 with a draw or while the round goes on
  uint32_t line = 0;    // the winner's line of LineMasks
  bool draw = false;
};

// A line of mark 1 is looked for first, then one of mark 2, then a full board.
RoundOutcome JudgeRound(const MarkMasks& masks);
// A side has won its third round.
bool MatchIsWon(uint16_t scoreOne, uint16_t scoreTwo);

}  // namespace game
