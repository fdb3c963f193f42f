// SPDX-License-Identifier: MIT
#pragma once
// The 3x3 board, its cell bits, the eight lines in their fixed test order, and the tap lookup.
#include <array>
#include <cstdint>
#include <optional>

namespace game {

using Board = std::array<uint32_t, 9>;  // row-major; 0 empty, 1 mark 1, 2 mark 2

constexpr std::array<uint32_t, 9> CellBit = {1, 2, 4, 8, 16, 32, 64, 128, 256};
constexpr uint32_t kFullBoard = 511;

// The order decides which line a move that completes two of them records.
constexpr std::array<uint32_t, 8> LineMasks = {7, 56, 448, 73, 146, 292, 273, 84};

struct CellEdges {
  uint16_t right;
  uint16_t bottom;
};
constexpr std::array<CellEdges, 9> CellHitTable = {{
    {80, 120}, {160, 120}, {240, 120},
    {80, 200}, {160, 200}, {240, 200},
    {80, 280}, {160, 280}, {240, 280},
}};

struct MarkMasks {
  uint32_t maskOne = 0;
  uint32_t maskTwo = 0;
  uint32_t allMask = 0;
};

struct Cell {
  uint32_t row;
  uint32_t column;
  bool operator==(const Cell&) const = default;
};

// The first line of LineMasks wholly inside mask, or 0.
uint32_t FindLine(uint32_t mask);
MarkMasks ComputeMarkMasks(const Board& board);
// Writes mark into the first cell whose bit equals bit; any other bit changes nothing.
void PlaceMarkByBit(uint32_t bit, Board& board, uint32_t mark);
// The cell under a tap; none below the board (y > 280).
std::optional<Cell> CellAtPoint(uint16_t x, uint16_t y);

}  // namespace game
