// SPDX-License-Identifier: MIT
#include "game/board.h"

#include <gtest/gtest.h>

namespace {

using game::Board;
using game::Cell;

struct LineCase {
  uint32_t mask;
  uint32_t line;
};

TEST(FindLine, ReturnsTheFirstLineInTableOrder) {
  const LineCase cases[] = {
      {0, 0},
      {3, 0},                  // two cells of the top row
      {7, 7},     {56, 56},   {448, 448}, {73, 73}, {146, 146}, {292, 292}, {273, 273}, {84, 84},
      {511, 7},                // full board: the top row is tested first
      {79, 7},                 // top row and left column
      {341, 273},              // both diagonals
      {186, 56},               // middle row and middle column
      {448 + 292 - 256, 448},  // bottom row before right column
      {146 + 84 - 16, 146},    // middle column before the rising diagonal
      {292 + 84 - 4, 292},     // right column before the rising diagonal
      {1 + 16 + 256 + 2, 273}, // a line among stray cells
      {1 + 2 + 8 + 32 + 128, 0},
  };
  for (const LineCase& c : cases) EXPECT_EQ(game::FindLine(c.mask), c.line) << "mask " << c.mask;
}

TEST(MarkMasks, SplitTheBoardByMarkInOnePass) {
  const Board board = {1, 0, 2,
                       0, 2, 1,
                       1, 0, 0};
  const game::MarkMasks masks = game::ComputeMarkMasks(board);
  EXPECT_EQ(masks.maskOne, 1u + 32u + 64u);
  EXPECT_EQ(masks.maskTwo, 4u + 16u);
  EXPECT_EQ(masks.allMask, masks.maskOne | masks.maskTwo);
  EXPECT_EQ(masks.maskOne & masks.maskTwo, 0u);
}

TEST(MarkMasks, FullBoardWithALineForMarkOne) {
  const Board board = {1, 1, 1,
                       2, 2, 1,
                       2, 1, 2};
  const game::MarkMasks masks = game::ComputeMarkMasks(board);
  EXPECT_EQ(masks.allMask, game::kFullBoard);
  EXPECT_EQ(game::FindLine(masks.maskOne), 7u);
  EXPECT_EQ(game::FindLine(masks.maskTwo), 0u);
}

struct PlaceCase {
  uint32_t bit;
  uint32_t mark;
  int changedCell;  // -1: the board stays as it was
};

TEST(PlaceMarkByBit, WritesOnlyAnExactCellBit) {
  const PlaceCase cases[] = {
      {16, 2, 4}, {1, 1, 0}, {256, 1, 8}, {0, 1, -1}, {3, 2, -1}, {512, 1, -1}, {24, 1, -1},
  };
  for (const PlaceCase& c : cases) {
    Board board = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    game::PlaceMarkByBit(c.bit, board, c.mark);
    Board expected = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (c.changedCell >= 0) expected[c.changedCell] = c.mark;
    EXPECT_EQ(board, expected) << "bit " << c.bit;
  }
}

struct PointCase {
  uint16_t x;
  uint16_t y;
  std::optional<Cell> cell;
};

TEST(CellAtPoint, EdgesBelongToTheCellLeftAndAbove) {
  const PointCase cases[] = {
      {0, 0, Cell{0, 0}},      {80, 120, Cell{0, 0}},   {81, 121, Cell{1, 1}},
      {239, 280, Cell{2, 2}},  {240, 280, Cell{2, 2}},  {81, 120, Cell{0, 1}},
      {160, 200, Cell{1, 1}},  {161, 201, Cell{2, 2}},  {0, 280, Cell{2, 0}},
      {239, 0, Cell{0, 2}},    {120, 60, Cell{0, 1}},
      {0, 281, std::nullopt},  {120, 300, std::nullopt}, {239, 319, std::nullopt},
      {241, 10, std::nullopt},  // right of the screen
  };
  for (const PointCase& c : cases) {
    EXPECT_EQ(game::CellAtPoint(c.x, c.y), c.cell) << "(" << c.x << ", " << c.y << ")";
  }
}

}  // namespace
