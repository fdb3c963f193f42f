// SPDX-License-Identifier: MIT
// The stored level: read back by every new match, repaired when missing, and raised by a
// match won at Easy or Medium.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "game/flow_fixture.h"

namespace flow_test {
namespace {

using game::matchState;

// A missing value is recorded as a failure and then read as 0. The check has to be an EXPECT,
// since an ASSERT returns without a value and would not compile in a function that returns one.
uint32_t StoredLevel() {
  EXPECT_TRUE(korvane_test::standInShell.storedLevel.has_value());
  return korvane_test::standInShell.storedLevel.value_or(0);
}

TEST_F(FlowTest, ANewMatchRepairsAMissingLevelAndReadsAStoredOneUnchanged) {
  EXPECT_TRUE(game::NewMatch());
  EXPECT_EQ(matchState.unlockedLevel, 1);
  EXPECT_EQ(StoredLevel(), 1u);

  // Any stored 32 bits are the level as a signed number, and a good read writes nothing.
  const struct {
    uint32_t stored;
    int32_t level;
  } cases[] = {{3, 3},
               {2, 2},
               {0, 0},
               {7, 7},
               {0xffffffff, -1},
               {0xfffffffe, -2},
               {0x80000000, INT32_MIN},
               {0x7fffffff, INT32_MAX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    korvane_test::standInShell.storedLevel = c.stored;
    korvane_test::standInShell.writes = 0;
    EXPECT_TRUE(game::NewMatch());
    EXPECT_EQ(matchState.unlockedLevel, c.level) << "a stored value is used without a range check";
    EXPECT_EQ(korvane_test::standInShell.writes, 0);
    EXPECT_EQ(StoredLevel(), c.stored);
  }
}

struct UnlockCase {
  uint32_t mode;
  // Put straight into the match state and not into the store, so the two may differ. With 3 held
  // and 1 stored, a store still at 1 afterwards shows that nothing was written.
  int32_t unlockedLevel;
  uint32_t stored;  // what the settings hold afterwards (1 when nothing is written)
  uint32_t modeAfter;
  uint8_t mediumJustUnlocked;
  uint8_t hardJustUnlocked;
};

// The mode's value is the index, so the names must stand in the order of the mode constants, and a
// mode above 3 has no name here.
const char* ModeName(uint32_t mode) {
  static constexpr const char* kModes[] = {"TwoPlayers", "Easy", "Medium", "Hard"};
  return kModes[mode];
}

class UnlockTest : public FlowTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, MarkOnesThirdWinOpensTheNextLevelOnce) {
  const UnlockCase& c = GetParam();
  StartMatch(c.mode);
  matchState.unlockedLevel = c.unlockedLevel;
  // Two wins are already counted, so this one makes three. The arguments 7, 0, 7 give the win to
  // Mark One; 0, 7, 7 give it to Mark Two.
  matchState.scoreOne = 2;
  game::CheckOutcome(7, 0, 7);
  EXPECT_EQ(matchState.scoreOne, 3);
  EXPECT_EQ(StoredLevel(), c.stored);
  EXPECT_EQ(matchState.mode, c.modeAfter);
  EXPECT_EQ(matchState.mediumJustUnlocked, c.mediumJustUnlocked);
  EXPECT_EQ(matchState.hardJustUnlocked, c.hardJustUnlocked);
  EXPECT_EQ(matchState.unlockedLevel, c.unlockedLevel) << "only the next match reads it back";
}

INSTANTIATE_TEST_SUITE_P(Levels, UnlockTest,
                         ::testing::Values(UnlockCase{game::kEasy, 1, 2, game::kMedium, 1, 0},
                                           UnlockCase{game::kEasy, 0, 2, game::kMedium, 1, 0},
                                           UnlockCase{game::kEasy, -1, 2, game::kMedium, 1, 0},
                                           UnlockCase{game::kEasy, 3, 1, game::kEasy, 0, 0},
                                           UnlockCase{game::kMedium, 2, 3, game::kHard, 0, 1},
                                           UnlockCase{game::kMedium, 3, 1, game::kMedium, 0, 0},
                                           UnlockCase{game::kHard, 3, 1, game::kHard, 0, 0},
                                           UnlockCase{game::kTwoPlayers, 1, 1, game::kTwoPlayers, 0,
                                                      0}),
                         [](const auto& info) {
                           const int32_t level = info.param.unlockedLevel;
                           return std::string(ModeName(info.param.mode)) + "_Unlocked" +
                                  (level < 0 ? "Minus" : "") +
                                  std::to_string(level < 0 ? -level : level);
                         });

// Mark One goes from 1 to 2 wins, one short of the match. Mark Two then goes from 2 to 3 and ends
// it, which must leave level, mode and flag alone.
TEST_F(FlowTest, AnEarlierWinOrMarkTwosMatchUnlocksNothing) {
  StartMatch(game::kEasy);
  matchState.scoreOne = 1;
  game::CheckOutcome(7, 0, 7);
  matchState.scoreTwo = 2;
  game::CheckOutcome(0, 7, 7);
  EXPECT_EQ(matchState.scoreTwo, 3);
  EXPECT_EQ(StoredLevel(), 1u);
  EXPECT_EQ(matchState.mode, game::kEasy);
  EXPECT_EQ(matchState.mediumJustUnlocked, 0);
}

TEST_F(FlowTest, AFailedWriteStillOpensTheLevelForThisRun) {
  StartMatch(game::kEasy);
  // Switched on after the start, so the 1 expected in the store at the end was there before writes
  // began to fail.
  korvane_test::standInShell.writesFail = true;
  matchState.scoreOne = 2;
  game::CheckOutcome(7, 0, 7);
  EXPECT_EQ(matchState.mode, game::kMedium);
  EXPECT_EQ(matchState.mediumJustUnlocked, 1);
  EXPECT_EQ(StoredLevel(), 1u);
}

TEST_F(FlowTest, AMatchWonAtEasyIsReadBackByTheNextMatch) {
  StartMatch(game::kEasy);
  matchState.scoreOne = 2;
  // Mark One holds cells 0 and 1, and the move to cell 2 completes the top row. This takes the
  // whole way through a move and the screens instead of calling CheckOutcome directly.
  SetBoard("110220000");
  PlayerMove(2);
  ASSERT_EQ(matchState.gameState, game::kMarkOneWon);
  Advance();
  EXPECT_EQ(matchState.gameState, game::kSelectionScreen);
  EXPECT_EQ(matchState.unlockedLevel, 2);
  EXPECT_EQ(matchState.mode, game::kMedium);
}

// What the store holds at the next new match after an unlock it could not keep, and what that
// match then offers and stores.
TEST_F(FlowTest, AnUnlockTheStoreLostStaysOfferedAndIsWrittenAgain) {
  const struct {
    const char* what;
    std::optional<uint32_t> held;  // none: the value is missing
    bool writable;
    uint32_t readFault;  // non-zero: the value is there but cannot be read
    int32_t offered;
    std::optional<uint32_t> stored;
  } cases[] = {
      {"the old value, the store writable again", 1, true, 0, 2, 2},
      {"no value, the store writable again", std::nullopt, true, 0, 2, 2},
      {"a higher value written meanwhile", 3, true, 0, 3, 3},
      {"minus one written meanwhile", 0xffffffff, true, 0, 2, 2},
      {"the old value, the store still read-only", 1, false, 0, 2, 1},
      {"neither read nor written", std::nullopt, false, 0, 2, std::nullopt},
      {"a value there but unreadable", 3, true, 5, 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    matchState = {};
    korvane_test::InstallStandInShell();
    StartMatch(game::kEasy);
    korvane_test::standInShell.writesFail = true;
    matchState.scoreOne = 2;
    game::CheckOutcome(7, 0, 7);
    ASSERT_EQ(matchState.mediumJustUnlocked, 1);
    korvane_test::standInShell.storedLevel = c.held;
    korvane_test::standInShell.writesFail = !c.writable;
    korvane_test::standInShell.readFault = c.readFault;
    EXPECT_TRUE(game::NewMatch());
    EXPECT_EQ(matchState.unlockedLevel, c.offered);
    EXPECT_EQ(korvane_test::standInShell.storedLevel, c.stored);
    EXPECT_TRUE(game::NewMatch());
    EXPECT_EQ(matchState.unlockedLevel, c.offered) << "and the match after it";
  }
}

// A value removed while the game runs (as --reset-progress does) or damaged is repaired to 1,
// whatever the session read before: the reset is not undone.
TEST_F(FlowTest, AValueLostDuringTheSessionIsRepairedToOne) {
  for (const uint32_t fault : {2u, 13u, 234u}) {  // not found, malformed, longer than 4 bytes
    SCOPED_TRACE(fault);
    korvane_test::InstallStandInShell();
    korvane_test::standInShell.storedLevel = 3;
    EXPECT_TRUE(game::NewMatch());
    ASSERT_EQ(matchState.unlockedLevel, 3);
    korvane_test::standInShell.readFault = fault;
    EXPECT_TRUE(game::NewMatch());
    korvane_test::standInShell.readFault = 0;
    EXPECT_EQ(matchState.unlockedLevel, 1);
    EXPECT_EQ(StoredLevel(), 1u);
  }
}

// A value there but unreadable (its permissions) is never written over, not by the repair and
// not by an unlock; the session plays on with the level it holds.
TEST_F(FlowTest, AnUnreadableValueIsKeptAndTheSessionPlaysOnWithItsLevel) {
  korvane_test::standInShell.storedLevel = 2;
  EXPECT_TRUE(game::NewMatch());
  ASSERT_EQ(matchState.unlockedLevel, 2);
  korvane_test::standInShell.storedLevel = 3;
  korvane_test::standInShell.readFault = 5;
  korvane_test::standInShell.writes = 0;
  EXPECT_TRUE(game::NewMatch());
  EXPECT_EQ(matchState.unlockedLevel, 2);
  EXPECT_EQ(korvane_test::standInShell.writes, 0);
  EXPECT_EQ(StoredLevel(), 3u);
}

}  // namespace
}  // namespace flow_test
