// SPDX-License-Identifier: MIT
#include "game/round_rules.h"

namespace game {

RoundOutcome JudgeRound(const MarkMasks& masks) {
  if (const uint32_t line = FindLine(masks.maskOne)) return {1, line, false};
  if (const uint32_t line = FindLine(masks.maskTwo)) return {2, line, false};
  // Reached only when neither side has a line, so a ninth mark that completes one is a win and not
  // a draw.
  return {0, 0, masks.allMask == kFullBoard};
}

bool MatchIsWon(uint16_t scoreOne, uint16_t scoreTwo) {
  return scoreOne >= kRoundsToWin || scoreTwo >= kRoundsToWin;
}

}  // namespace game
