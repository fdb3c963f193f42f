// SPDX-License-Identifier: MIT
#pragma once
// The computer's reply at Easy (1), Medium (2) and Hard (3), as the bit of the chosen cell.
#include <array>
#include <cstdint>

#include "game/board.h"

namespace game {

constexpr std::array<Cell, 9> HardCandidateOrder = {{
    {1, 1}, {0, 0}, {0, 2}, {2, 0}, {2, 2}, {0, 1}, {1, 0}, {1, 2}, {2, 1},
}};

uint32_t ChooseComputerMove(uint32_t mode, uint32_t maskOne, uint32_t maskTwo, uint32_t allMask);
uint32_t EasyMove(uint32_t allMask);
uint32_t MediumMove(uint32_t maskOne, uint32_t maskTwo, uint32_t allMask);
uint32_t HardMove(uint32_t maskOne, uint32_t maskTwo, uint32_t allMask);
uint32_t FindCompletingCell(uint32_t markMask, uint32_t allMask);
// Draws Random() for the row, then for the column, until the cell is empty.
uint32_t RandomEmptyCell(uint32_t allMask);
uint32_t NeighbourCell(uint32_t maskOne, uint32_t allMask);

}  // namespace game
