// SPDX-License-Identifier: MIT
#include "game/board.h"

namespace game {

uint32_t FindLine(uint32_t mask) {
  for (uint32_t line : LineMasks) {
    if ((mask & line) == line) return line;
  }
  return 0;
}

MarkMasks ComputeMarkMasks(const Board& board) {
  MarkMasks masks;
  for (size_t cell = 0; cell < board.size(); ++cell) {
    if (board[cell] == 1) {
      masks.maskOne += CellBit[cell];
      masks.allMask += CellBit[cell];
    } else if (board[cell] == 2) {
      masks.maskTwo += CellBit[cell];
      masks.allMask += CellBit[cell];
    }
  }
  return masks;
}

void PlaceMarkByBit(uint32_t bit, Board& board, uint32_t mark) {
  for (size_t cell = 0; cell < board.size(); ++cell) {
    if (CellBit[cell] == bit) {
      board[cell] = mark;
      return;
    }
  }
}

std::optional<Cell> CellAtPoint(uint16_t x, uint16_t y) {
  // Only right and bottom edges are tested, so taps above or left of the board land in the
  // first row or column; only a tap below the last row falls outside.
  for (uint32_t row = 0; row < 3; ++row) {
    if (y > CellHitTable[row * 3].bottom) continue;
    for (uint32_t column = 0; column < 3; ++column) {
      if (x <= CellHitTable[row * 3 + column].right) return Cell{row, column};
    }
    return std::nullopt;  // right of the screen; a 240-pixel frame never gets here
  }
  return std::nullopt;
}

}  // namespace game
