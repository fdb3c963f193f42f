// SPDX-License-Identifier: MIT
#include "game/computer.h"

#include <gtest/gtest.h>

#include "game/random.h"

namespace {

// What the computer's random choice must give after seeding with seed: two draws a try, row
// first.
struct Prediction {
  uint32_t bit;
  uint32_t nextRand;  // the generator's next value after the choice
};

Prediction PredictRandomCell(unsigned seed, uint32_t allMask) {
  game::RandomState s = game::SeededRandomState(seed);
  for (;;) {
    uint32_t row = game::NextRandom(s) % 3;
    uint32_t column = game::NextRandom(s) % 3;
    uint32_t bit = 1u << (row * 3 + column);
    if (!(allMask & bit)) return {bit, game::NextRandom(s)};
  }
}

struct FixedCase {
  const char* what;
  uint32_t maskOne;
  uint32_t maskTwo;
  uint32_t expected;
};

TEST(HardMove, FixedBoards) {
  const FixedCase cases[] = {
      {"empty board: centre", 0, 0, 16},
      {"corner opening: centre", 1, 0, 16},
      {"other corner opening: centre", 256, 0, 16},
      {"centre opening: top-left corner", 16, 0, 1},
      {"edge opening: centre", 2, 0, 16},
      {"win before an earlier block", 1 + 2, 8 + 16, 32},
      {"first winning cell in row-major order", 16 + 32 + 256, 1 + 2 + 64, 4},
      {"first blocking cell in row-major order", 1 + 2 + 8, 16 + 256, 4},
      {"block the diagonal", 1 + 16, 2, 256},
      // Neighbours of cell 8: the right and bottom edges score 1; the right edge comes first.
      {"strictly greater score keeps the earlier candidate", 256, 16, 32},
      // The bottom-right corner touches both human edges; the others touch one or none.
      {"highest neighbour score", 32 + 128, 2 + 16, 256},
  };
  for (const FixedCase& c : cases) {
    EXPECT_EQ(game::HardMove(c.maskOne, c.maskTwo, c.maskOne | c.maskTwo), c.expected) << c.what;
    EXPECT_EQ(game::ChooseComputerMove(3, c.maskOne, c.maskTwo, c.maskOne | c.maskTwo), c.expected)
        << c.what;
  }
}

TEST(NeighbourCell, CountsOnlyTheHumanMarksAroundTheCandidate) {
  // Human on the left column; the computer's own marks never count.
  const uint32_t maskOne = 1 + 8 + 64;
  const uint32_t maskTwo = 16;
  // Top edge (0,1) touches 0 and 3; left edge is taken. Bottom edge (2,1) touches 3 and 6.
  // Corners on the right see nothing. The top edge is earlier than the bottom edge.
  EXPECT_EQ(game::NeighbourCell(maskOne, maskOne | maskTwo), 2u);
  EXPECT_EQ(game::NeighbourCell(0, game::kFullBoard), 0u);
}

TEST(MediumMove, WinsThenBlocksLikeHard) {
  const FixedCase cases[] = {
      {"win before an earlier block", 1 + 2, 8 + 16, 32},
      {"first winning cell", 16 + 32 + 256, 1 + 2 + 64, 4},
      {"first blocking cell", 1 + 2 + 8, 16 + 256, 4},
      {"block a column", 2 + 16, 1, 128},
  };
  for (const FixedCase& c : cases) {
    game::SeedRandom(1);
    const uint32_t untouched = game::Random();
    game::SeedRandom(1);
    EXPECT_EQ(game::MediumMove(c.maskOne, c.maskTwo, c.maskOne | c.maskTwo), c.expected) << c.what;
    EXPECT_EQ(game::Random(), untouched) << c.what << ": a scan must not draw";
  }
}

TEST(MediumMove, FallsBackToTheRandomCell) {
  const uint32_t maskOne = 1;
  const uint32_t maskTwo = 16;
  for (unsigned seed : {1u, 7u, 12345u, 99u}) {
    const Prediction expected = PredictRandomCell(seed, maskOne | maskTwo);
    game::SeedRandom(seed);
    EXPECT_EQ(game::ChooseComputerMove(2, maskOne, maskTwo, maskOne | maskTwo), expected.bit);
    EXPECT_EQ(game::Random(), expected.nextRand) << "seed " << seed;
  }
}

TEST(EasyMove, IgnoresLinesAndTakesTheRandomCell) {
  // The computer could win at cell 2, and the human threatens cell 5.
  const uint32_t maskOne = 8 + 16;
  const uint32_t maskTwo = 1 + 2;
  const uint32_t allMask = maskOne | maskTwo;
  bool missedItsWin = false;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const Prediction expected = PredictRandomCell(seed, allMask);
    game::SeedRandom(seed);
    const uint32_t chosen = game::ChooseComputerMove(1, maskOne, maskTwo, allMask);
    EXPECT_EQ(chosen, expected.bit) << "seed " << seed;
    EXPECT_EQ(game::Random(), expected.nextRand) << "seed " << seed;
    missedItsWin |= chosen != 4 && chosen != 32;
  }
  EXPECT_TRUE(missedItsWin);
}

TEST(RandomEmptyCell, DrawsTheRowFirst) {
  // Find a seed whose first two draws give different row and column, so the order shows.
  unsigned seed = 1;
  uint32_t row = 0, column = 0;
  for (;; ++seed) {
    game::SeedRandom(seed);
    row = game::Random() % 3;
    column = game::Random() % 3;
    if (row != column) break;
  }
  game::SeedRandom(seed);
  EXPECT_EQ(game::RandomEmptyCell(0), 1u << (row * 3 + column));
}

TEST(RandomEmptyCell, KeepsDrawingUntilItHitsTheLastEmptyCell) {
  for (uint32_t emptyCell : {0u, 4u, 8u}) {
    const uint32_t allMask = game::kFullBoard & ~(1u << emptyCell);
    for (unsigned seed : {3u, 42u, 2024u}) {
      const Prediction expected = PredictRandomCell(seed, allMask);
      game::SeedRandom(seed);
      EXPECT_EQ(game::RandomEmptyCell(allMask), 1u << emptyCell);
      EXPECT_EQ(game::Random(), expected.nextRand) << "cell " << emptyCell << " seed " << seed;
    }
  }
}

TEST(RandomEmptyCell, AFullBoardGivesNoCellInsteadOfSpinning) {
  EXPECT_EQ(game::RandomEmptyCell(game::kFullBoard), 0u);
}

}  // namespace
