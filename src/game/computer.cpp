// SPDX-License-Identifier: MIT
#include "game/computer.h"

#include "game/random.h"

namespace game {
namespace {

uint32_t BitOf(uint32_t row, uint32_t column) { return CellBit[row * 3 + column]; }

}  // namespace

uint32_t ChooseComputerMove(uint32_t mode, uint32_t maskOne, uint32_t maskTwo, uint32_t allMask) {
  switch (mode) {
    case 1:
      return EasyMove(allMask);
    case 2:
      return MediumMove(maskOne, maskTwo, allMask);
    case 3:
      return HardMove(maskOne, maskTwo, allMask);
    default:
      return 0;  // two players: the computer has no turn
  }
}

uint32_t EasyMove(uint32_t allMask) { return RandomEmptyCell(allMask); }

uint32_t MediumMove(uint32_t maskOne, uint32_t maskTwo, uint32_t allMask) {
  // Mark 2 is the computer, so its own win is tried before blocking mark 1.
  if (uint32_t win = FindCompletingCell(maskTwo, allMask)) return win;
  if (uint32_t block = FindCompletingCell(maskOne, allMask)) return block;
  return RandomEmptyCell(allMask);
}

uint32_t HardMove(uint32_t maskOne, uint32_t maskTwo, uint32_t allMask) {
  if (uint32_t win = FindCompletingCell(maskTwo, allMask)) return win;
  if (uint32_t block = FindCompletingCell(maskOne, allMask)) return block;
  return NeighbourCell(maskOne, allMask);
}

uint32_t FindCompletingCell(uint32_t markMask, uint32_t allMask) {
  for (uint32_t bit : CellBit) {
    if (allMask & bit) continue;
    // The cell is empty in allMask, so adding its bit cannot carry: marks 3 plus bit 4 give 7, the
    // top row.
    if (FindLine(markMask + bit) != 0) return bit;
  }
  return 0;
}

uint32_t RandomEmptyCell(uint32_t allMask) {
  // A full board would never end the loop; every caller leaves at least one cell empty.
  if ((allMask & kFullBoard) == kFullBoard) return 0;
  for (;;) {
    // Row before column: swapping the two draws would change the replies a seed gives.
    uint32_t row = Random() % 3;
    uint32_t column = Random() % 3;
    uint32_t bit = BitOf(row, column);
    if (!(allMask & bit)) return bit;
  }
}

// Picks the empty cell with the most marks of side 1 in the 3x3 block around it. With mark 1 alone
// in the centre (16), every other cell scores 1 and the first corner, bit 1, is returned.
uint32_t NeighbourCell(uint32_t maskOne, uint32_t allMask) {
  uint32_t best = 0;
  uint32_t bestScore = 0;
  for (const Cell& candidate : HardCandidateOrder) {
    uint32_t bit = BitOf(candidate.row, candidate.column);
    if (allMask & bit) continue;
    uint32_t score = 0;
    for (uint32_t row = 0; row < 3; ++row) {
      for (uint32_t column = 0; column < 3; ++column) {
        // Adding 1 here avoids candidate.row - 1, which would wrap at row 0 and lose its
        // neighbours.
        bool near = (row + 1 >= candidate.row && row <= candidate.row + 1) &&
                    (column + 1 >= candidate.column && column <= candidate.column + 1);
        if (near && (maskOne & BitOf(row, column))) ++score;
      }
    }
    // The first empty cell is taken even at score 0; later ones need a higher score, so
    // HardCandidateOrder settles ties.
    if (best == 0 || score > bestScore) {
      best = bit;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace game
