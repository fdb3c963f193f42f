// SPDX-License-Identifier: MIT
#include "game/random.h"

#include <gtest/gtest.h>

namespace {

// The first draws after srand(seed) in glibc, which recorded games and the match scripts were
// made with; seeds past 2^31 go through the seeding's signed arithmetic.
struct SeedCase {
  uint32_t seed;
  uint32_t draws[4];
};

constexpr SeedCase kGlibcDraws[] = {
    {0, {1804289383, 846930886, 1681692777, 1714636915}},
    {1, {1804289383, 846930886, 1681692777, 1714636915}},
    {2, {1505335290, 1738766719, 190686788, 260874575}},
    {4242, {475847265, 515213143, 1724485243, 1865465291}},
    {127773, {493846017, 862968434, 449042396, 327861683}},
    {2147483647u, {1065668062, 2142264300, 1066566375, 1064012770}},
    {2147483648u, {1336741213, 1210407648, 1447044896, 337392383}},
    {4294967295u, {254925627, 1205188300, 366127624, 1401405153}},
};

TEST(Random, DrawsWhatGlibcDrawsForEachSeed) {
  for (const SeedCase& c : kGlibcDraws) {
    game::SeedRandom(c.seed);
    for (uint32_t expected : c.draws) EXPECT_EQ(game::Random(), expected) << "seed " << c.seed;
  }
}

TEST(Random, KeepsGlibcsSequenceFarIntoAMatch) {
  game::SeedRandom(4242);
  uint32_t draw = 0;
  for (int i = 0; i < 1000; ++i) draw = game::Random();
  EXPECT_EQ(draw, 1696841731u);
}

}  // namespace
