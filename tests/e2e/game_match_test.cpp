// SPDX-License-Identifier: MIT
// Whole matches played by the real program from scripts: two players, and each computer level.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "e2e/game_script.h"

namespace game_e2e {
namespace {

// Plays each match twice and compares the two. GameScript first plays it in this process, writing
// the taps and the state expected after each move; the program then runs that script in a Sandbox,
// and ExpectStates compares the state lines in order. Args hands over the script's own start tick,
// which keeps the computer's random choices alike on both sides.
const std::vector<std::string> kRealData = {"--data", KORVANE_BUILD_DIR "/Data.pkg"};

std::vector<std::string> Args(const GameScript& script) {
  std::vector<std::string> args = kRealData;
  args.push_back("--start-tick");
  args.push_back(std::to_string(script.StartTick()));
  return args;
}

// Mark 1 takes the top row from the left, mark 2 the middle row, so mark 1 wins every round.
int TopRowFirst(const Cells& cells, int me) {
  // Mark 2 takes 8 before 5 because it would otherwise complete its row first in a round it opens:
  // the order there is 3, 0, 4, 1, 8, 2, and mark 1 wins.
  const int order[2][6] = {{0, 1, 2, 6, 7, 8}, {3, 4, 8, 5, 6, 7}};
  for (int cell : order[me - 1]) {
    if (cells[cell] == 0) return cell;
  }
  return FirstEmpty(cells, me);
}

TEST(GameMatch, TwoPlayersPlayToThreeWonRoundsWithTheStarterAlternating) {
  GameScript script;
  script.PastTheLogos();
  EXPECT_EQ(script.PlayMatch(0, TopRowFirst, TopRowFirst), 1);
  korvane_test::Sandbox sandbox;
  const korvane_test::RunResult run = sandbox.Run(script.Text(), Args(script));
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  ExpectStates(run, script);
  // Round two was begun by mark 2.
  int markTwoOpenings = 0;
  for (const korvane_test::StateLine& state : run.states) {
    // A lone 2 in cell 3 can only be an opening by mark 2. Mark 1 wins in three straight rounds,
    // so this happens once.
    if (state.Text("board") == "000200000") ++markTwoOpenings;
  }
  EXPECT_EQ(markTwoOpenings, 1);
  EXPECT_EQ(run.states.back().Int("mode"), 0);
  EXPECT_EQ(run.states.back().Int("unlockedLevel"), 1) << "two players unlock nothing";
}

struct LevelCase {
  const char* name;
  uint32_t mode;
  uint32_t storedLevel;
  // The side that wins the planned match: 1 the scripted player, 2 the computer.
  int winner;
  uint32_t startTick;
};

class GameLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(GameLevel, AMatchAgainstTheComputerRunsToItsEnd) {
  const LevelCase& c = GetParam();
  GameScript script(c.startTick);
  script.unlockedLevel = static_cast<int>(c.storedLevel);
  script.PastTheLogos();
  // Against models only the Easy and Medium computers. The Player cast gives both branches one
  // type.
  const Player human = c.mode == game::kHard ? Player(FirstEmpty) : Against(c.mode);
  ASSERT_EQ(script.PlayMatch(c.mode, human), c.winner) << "the planned match ends otherwise";
  korvane_test::Sandbox sandbox;
  // The level the match is played at is open already.
  std::filesystem::create_directories(sandbox.SettingsDir() + "/SOFTWARE/Orrinworks/Korvane");
  char line[32];
  // Level 3 is written as dword:00000003.
  std::snprintf(line, sizeof line, "dword:%08x\n", c.storedLevel);
  std::ofstream(sandbox.SettingsDir() + "/SOFTWARE/Orrinworks/Korvane/CurrentLevel") << line;
  const korvane_test::RunResult run = sandbox.Run(script.Text(), Args(script));
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  ExpectStates(run, script);
  // The first state line comes before the match, so it shows the level as read from the settings.
  EXPECT_EQ(run.states.front().Int("unlockedLevel"), static_cast<int64_t>(c.storedLevel));
}

// The winners belong to these start ticks: another tick, or a change to ChooseComputerMove, can
// alter the planned match.
INSTANTIATE_TEST_SUITE_P(Levels, GameLevel,
                         ::testing::Values(LevelCase{"Easy", game::kEasy, 3, 1, 4242},
                                           LevelCase{"Medium", game::kMedium, 3, 1, 777},
                                           LevelCase{"Hard", game::kHard, 3, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_e2e
