// SPDX-License-Identifier: MIT
// The keys of the window, pressed through the script's `key` command: each does what a tap or a
// button already does, and the state shows it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/run_korvane.h"

namespace {

using korvane_test::RunKorvane;
using korvane_test::RunResult;

// Long enough for both logos and the intro tune to end and the selection screen to be up.
constexpr const char* kPastTheLogos = "wait 12000\n";
constexpr const char* kTwoPlayers = "tap 28 240\nwait 100\n";

RunResult Play(const std::string& script, const std::vector<std::string>& args = {}) {
  RunResult run = RunKorvane(script, args);
  EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
  return run;
}

TEST(RunnerKeys, EachDigitMarksTheCellLaidOutAsOnTheKeypad) {
  // Two players take turns, so every key's mark shows where it went: 7 8 9 is the top row.
  struct Press {
    const char* key;
    int cell;
  };
  const Press presses[] = {{"kp7", 0}, {"8", 1},   {"kp9", 2}, {"4", 3},  {"kp6", 5},
                           {"5", 4},   {"kp1", 6}, {"3", 8},   {"kp2", 7}};
  std::string script = std::string(kPastTheLogos) + kTwoPlayers + "key enter\nwait 600\n";
  for (const Press& press : presses)
    script += std::string("key ") + press.key + "\nwait 100\nstate\n";
  const RunResult run = Play(script);
  ASSERT_EQ(run.states.size(), std::size(presses));
  std::string board = "000000000";
  for (size_t i = 0; i < std::size(presses); ++i) {
    board[presses[i].cell] = i % 2 == 0 ? '1' : '2';
    EXPECT_EQ(run.states[i].Text("board"), board) << "after key " << presses[i].key;
  }
  EXPECT_EQ(run.states.back().Int("gameState"), 4) << "a full board without a line is a draw";
}

TEST(RunnerKeys, ADigitIsATapAndKeepsTheTapsRules) {
  const RunResult run = Play(std::string(kPastTheLogos) + kTwoPlayers +
                             "key 5\nwait 100\nstate\n"  // the selection screen has no cells
                             "key enter\nwait 100\nkey 5\nwait 100\nkey 5\nwait 100\nstate\n"
                             // mark 1 takes the middle row
                             "key 1\nwait 100\nkey 4\nwait 100\nkey 3\nwait 100\nkey 6\n"
                             "wait 100\nstate\n"
                             // once the win has dimmed the marks, the next round, and a key
                             // within its first half second
                             "wait 3000\nkey 5\nwait 100\nkey 5\nwait 100\nstate\n"
                             "wait 600\nkey 5\nwait 100\nstate\n");
  ASSERT_EQ(run.states.size(), 5u);
  EXPECT_EQ(run.states[0].Int("gameState"), 0);
  EXPECT_EQ(run.states[0].Int("mode"), 0) << "nothing under the middle cell was pressed";
  EXPECT_EQ(run.states[1].Text("board"), "000010000") << "a taken cell takes no second mark";
  EXPECT_EQ(run.states[1].Int("markOneToMove"), 0);
  EXPECT_EQ(run.states[2].Text("board"), "000111202");
  EXPECT_EQ(run.states[2].Int("gameState"), 2);
  EXPECT_EQ(run.states[2].Int("scoreOne"), 1);
  EXPECT_EQ(run.states[3].Int("gameState"), 1);
  EXPECT_EQ(run.states[3].Text("board"), "000000000") << "lost as a tap this soon would be";
  EXPECT_EQ(run.states[4].Text("board"), "000020000") << "mark 2 opens the second round";
}

TEST(RunnerKeys, EnterAndSpaceAreStartAndEscapeIsTheBackButton) {
  for (const char* start : {"enter", "kp-enter", "space"}) {
    const RunResult run = Play(std::string(kPastTheLogos) + "key " + start +
                               "\nwait 100\nstate\n"
                               "wait 600\nkey " +
                               start +
                               "\nkey 1\nwait 100\nstate\n"
                               "key escape\nwait 100\nstate\n");
    ASSERT_EQ(run.states.size(), 3u) << start;
    EXPECT_EQ(run.states[0].Int("gameState"), 1) << start;
    // On the game screen the key starts nothing: the match and its first mark go on.
    EXPECT_EQ(run.states[1].Int("gameState"), 1) << start;
    EXPECT_EQ(run.states[1].Text("board")[6], '1') << start;
    EXPECT_EQ(run.states[2].Int("gameState"), 0) << start;
    EXPECT_EQ(run.states[2].Text("board"), "000000000") << start;
  }
}

TEST(RunnerKeys, KeysDuringTheLogosDoNothing) {
  const RunResult run = Play("wait 1000\nkey enter\nkey 5\nkey escape\nwait 100\nstate\n");
  ASSERT_EQ(run.states.size(), 1u);
  EXPECT_EQ(run.states[0].Int("logosDone"), 0);
  EXPECT_EQ(run.states[0].Int("gameState"), 0);
}

TEST(RunnerKeys, CtrlQClosesTheGameAsTheCloseButtonDoes) {
  const RunResult run = Play(std::string(kPastTheLogos) + "state\nkey ctrl+q\nstate\nwait 100\n");
  ASSERT_EQ(run.states.size(), 1u) << "the rest of the script is not run";
}

int64_t Loudness(const std::vector<int16_t>& samples, size_t from, size_t to) {
  int64_t sum = 0;
  for (size_t i = from; i < to && i < samples.size(); ++i) sum += std::abs(samples[i]);
  return sum;
}

TEST(RunnerKeys, MSilencesTheSoundWithoutChangingTheGamesTiming) {
  // The intro tune plays from the start; the sound is off from 1 s to 5 s.
  const std::string play = std::string(kPastTheLogos) + "tap 120 285\nwait 3000\nstate\n";
  korvane_test::Sandbox heard, muted;
  const RunResult plain = heard.Run("wait 1000\nstate\nwait 4000\nstate\n" + play,
                                    {"--audio-out", heard.Root() + "/a.wav"});
  const RunResult silenced = muted.Run("wait 1000\nkey m\nstate\nwait 4000\nkey m\nstate\n" + play,
                                       {"--audio-out", muted.Root() + "/a.wav"});
  ASSERT_EQ(plain.exitStatus, 0) << plain.stderrText;
  ASSERT_EQ(silenced.exitStatus, 0) << silenced.stderrText;
  ASSERT_EQ(silenced.states.size(), 3u);
  EXPECT_EQ(silenced.states[0].Int("muted"), 1);
  EXPECT_EQ(silenced.states[1].Int("muted"), 0);
  EXPECT_EQ(plain.states[0].Int("muted"), 0);
  for (size_t i = 0; i < 3; ++i) {
    for (const char* field : {"tick", "gameState", "logosDone", "running", "board", "mode"}) {
      EXPECT_EQ(silenced.states[i].values.at(field), plain.states[i].values.at(field)) << field;
    }
  }

  const std::vector<int16_t> a = korvane_test::WavSamples(heard.Root() + "/a.wav");
  const std::vector<int16_t> b = korvane_test::WavSamples(muted.Root() + "/a.wav");
  ASSERT_EQ(b.size(), a.size()) << "the device played for as long";
  constexpr size_t kRate = 11025;
  // Buffers count as heard when they finish, so the stretch is silent up to the last buffer
  // that began in it, and everything from the second press on is as it was.
  ASSERT_GT(Loudness(a, 2 * kRate, 4 * kRate), 0);
  EXPECT_EQ(Loudness(b, 2 * kRate, 4 * kRate), 0);
  EXPECT_TRUE(std::equal(a.begin() + 5 * kRate, a.end(), b.begin() + 5 * kRate));
  EXPECT_TRUE(std::equal(a.begin(), a.begin() + kRate / 2, b.begin()));
}

}  // namespace

namespace {

// A script that goes on after the game has closed says which line closed it and how much was
// left; the run ends as the close made it end.
TEST(RunnerKeys, AScriptThatClosesTheGameSaysWhereAndHowMuchWasLeft) {
  struct Case {
    const char* closing;  // the script's closing lines, after the logos
    std::string said;     // on stderr
  };
  const Case cases[] = {
      {"key ctrl+q\nshot gone\nstate\n",
       "script:2: the game closed here; 2 later commands were not run\n"},
      // Up from Start reaches the close button's row: the press clicks it a frame step on.
      {"key up\nkey up\nkey up\nkey up\nkey up\nkey up\nkey up\nkey enter\nwait 100\nstate\n",
       "script:10: the game closed here; 1 later command was not run\n"},
      {"tap 230 2\nstate\n", "script:2: the game closed here; 1 later command was not run\n"},
      {"key ctrl+q\n", ""},  // nothing was left
  };
  for (const Case& c : cases) {
    const RunResult run = RunKorvane(std::string(kPastTheLogos) + c.closing);
    EXPECT_EQ(run.exitStatus, 0) << c.closing;
    EXPECT_EQ(run.stderrText, c.said) << c.closing;
    EXPECT_TRUE(run.states.empty()) << c.closing;
  }
}

}  // namespace
