// SPDX-License-Identifier: MIT
// The game played without a pointer: the arrows and Enter, or a pad alone, walk the focus over
// the choices and the cells, and the focus is drawn only while the keys are in use.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/game_script.h"

namespace game_e2e {
namespace {

void StoreLevel(const korvane_test::Sandbox& sandbox, int32_t level) {
  const std::string key = sandbox.SettingsDir() + "/SOFTWARE/Orrinworks/Korvane";
  std::filesystem::create_directories(key);
  char line[32];
  std::snprintf(line, sizeof line, "dword:%08x\n", static_cast<uint32_t>(level));
  std::ofstream(key + "/CurrentLevel") << line;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the script with a trace: the choices the focus stood on, press by press.
std::vector<std::string> RunForChoices(korvane_test::Sandbox& sandbox, const std::string& script,
                                       korvane_test::RunResult* run) {
  const std::string tracePath = sandbox.Root() + "/trace.jsonl";
  *run = sandbox.Run(script, {"--trace", tracePath});
  std::vector<std::string> choices;
  for (const korvane_test::StateLine& event : ReadTrace(tracePath)) {
    if (event.Text("event") == "focus") choices.push_back(event.Text("choice"));
  }
  return choices;
}

struct WithoutPointerCase {
  const char* name;
  Input input;
  uint32_t mode;
  uint32_t storedLevel;
  uint32_t startTick;
};

class WithoutPointer : public ::testing::TestWithParam<WithoutPointerCase> {};

TEST_P(WithoutPointer, AWholeMatchAgainstTheComputerIsPlayedToItsEnd) {
  const WithoutPointerCase& c = GetParam();
  GameScript script(c.startTick);
  script.input = c.input;
  script.unlockedLevel = static_cast<int>(c.storedLevel);
  script.PastTheLogos();
  ASSERT_EQ(script.PlayMatch(c.mode, Against(c.mode)), 1) << "the planned match ends otherwise";
  const std::string text = script.Text();
  ASSERT_EQ(text.find("tap "), std::string::npos) << "no pen at all";

  korvane_test::Sandbox sandbox;
  StoreLevel(sandbox, static_cast<int32_t>(c.storedLevel));
  const std::string tracePath = sandbox.Root() + "/trace.jsonl";
  const korvane_test::RunResult run =
      sandbox.Run(text, {"--start-tick", std::to_string(c.startTick), "--trace", tracePath});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  ExpectStates(run, script);
  EXPECT_EQ(run.states.back().Int("unlockedLevel"), static_cast<int64_t>(c.storedLevel + 1))
      << "the win opens the next level";

  // Mark 1's moves, as the trace saw them, are the cells the focus was walked to.
  std::vector<int> moves;
  int focusEvents = 0;
  for (const korvane_test::StateLine& event : ReadTrace(tracePath)) {
    if (event.Text("event") == "move" && event.Int("mark") == 1) {
      moves.push_back(static_cast<int>(event.Int("cell")));
    }
    if (event.Text("event") == "focus") ++focusEvents;
  }
  EXPECT_EQ(moves, script.markOneCells);
  EXPECT_GT(focusEvents, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, WithoutPointer,
    ::testing::Values(WithoutPointerCase{"ArrowsAtEasy", Input::kArrows, game::kEasy, 1, 4242},
                      WithoutPointerCase{"PadAtMedium", Input::kPad, game::kMedium, 2, 777}),
    [](const auto& info) { return std::string(info.param.name); });

// Each press and the choice the trace says the focus stands on after it, with Medium open and
// Hard locked.
TEST(KeyFocus, TheFocusWalksTheChoicesInReadingOrderAndSkipsWhatIsLocked) {
  struct Press {
    const char* key;
    const char* choice;
  };
  const Press presses[] = {
      {"up", "start"},           // the first press shows the focus where it starts
      {"right", "start"},        // Start comes last: nothing after it
      {"left", "medium"},        // Hard is locked
      {"down", "start"},         //
      {"up", "medium"},          // the mode nearest Start
      {"up", "clam"},            // the marks' column above it
      {"right", "two-players"},  // the right column is locked: on to the next row
      {"up", "o"},               // the open mark nearest the mode above
      {"right", "clam"},         //
      {"up", "starfish"},        //
      {"up", "ocean"},           //
      {"left", "sky"},           //
      {"left", "close"},         // the close button comes first, in the top row
      {"left", "close"},         // and nothing before it
      {"down", "ocean"},         // down to the open scene nearest it
      {"up", "close"},           // the close button stands above the first row
      {"right", "sky"},          //
  };

  korvane_test::Sandbox sandbox;
  StoreLevel(sandbox, 2);
  std::string script = "wait 12000\n";
  for (const Press& press : presses) script += std::string("key ") + press.key + "\n";
  script += "wait 100\nstate\n";
  korvane_test::RunResult run;
  const std::vector<std::string> choices = RunForChoices(sandbox, script, &run);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  ASSERT_EQ(choices.size(), std::size(presses));
  for (size_t i = 0; i < choices.size(); ++i) {
    EXPECT_EQ(choices[i], presses[i].choice) << "press " << i + 1 << ", key " << presses[i].key;
  }
  EXPECT_EQ(run.states.back().Int("gameState"), 0) << "steps choose nothing";
}

TEST(KeyFocus, EnterTapsTheFocusedCellThroughThePensRules) {
  // Two players; the first Enter taps the centre, where the focus starts.
  const korvane_test::RunResult run = korvane_test::Sandbox().Run(
      "wait 12000\ntap 28 240\nwait 100\nkey enter\nwait 600\n"
      "key enter\nwait 100\nstate\n"
      "key enter\nwait 100\nstate\n"                            // a taken cell takes no second mark
      "key up\nkey up\nkey left\nkey enter\nwait 100\nstate\n"  // shown, then up, then left
      "key up\nkey up\nkey enter\nwait 100\nstate\n");          // the top row holds it
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  ASSERT_EQ(run.states.size(), 4u);
  EXPECT_EQ(run.states[0].Text("board"), "000010000");
  EXPECT_EQ(run.states[1].Text("board"), "000010000");
  EXPECT_EQ(run.states[1].Int("markOneToMove"), 0);
  EXPECT_EQ(run.states[2].Text("board"), "200010000");
  EXPECT_EQ(run.states[3].Text("board"), "200010000") << "taken: the move is refused";
}

TEST(KeyFocus, AfterThePenTheFocusStartsOverSoEnterStartsTheMatch) {
  // The focus walked to Easy, then a tap on the heading: Enter is Start again, not Easy.
  const korvane_test::RunResult run = korvane_test::Sandbox().Run(
      "wait 12000\ntap 28 240\nwait 100\n"  // two players
      "key up\nkey left\ntap 120 30\nwait 100\nkey enter\nwait 100\nstate\n"
      "key up\nkey up\nwait 700\ntap 200 250\nwait 100\nkey enter\nwait 100\nstate\n");
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  ASSERT_EQ(run.states.size(), 2u);
  EXPECT_EQ(run.states[0].Int("gameState"), 1);
  // The cursor went up to the top row; after the pen's mark, Enter taps the centre.
  EXPECT_EQ(run.states[1].Text("board"), "000020001");
}

TEST(KeyFocus, TheFocusIsDrawnAfterAKeyAndGoneAfterTheNextPenInput) {
  korvane_test::Sandbox keys, pen;
  // The pen-down on the heading presses nothing; only the focus can tell the two runs apart.
  const std::string before = "wait 12000\n";
  const std::string selection =
      "shot plain\nkey down\nwait 100\nshot focus\ntap 120 30\nwait 100\nshot after-tap\n";
  const std::string game =
      "key enter\nwait 600\nshot board\nkey up\nwait 100\nshot cursor\n"
      "tap 40 80\nwait 100\nshot cursor-gone\n";
  const std::string penOnly =
      "shot plain\nwait 100\nshot focus\ntap 120 30\nwait 100\nshot after-tap\n"
      "key enter\nwait 600\nshot board\nwait 100\nshot cursor\ntap 40 80\nwait 100\n"
      "shot cursor-gone\n";
  ASSERT_EQ(keys.Run(before + selection + game).exitStatus, 0);
  ASSERT_EQ(pen.Run(before + penOnly).exitStatus, 0);
  for (const char* name : {"plain", "after-tap", "board", "cursor-gone"}) {
    EXPECT_EQ(Bytes(keys.Shot(name)), Bytes(pen.Shot(name))) << name << " is the game's own";
  }
  for (const char* name : {"focus", "cursor"}) {
    EXPECT_NE(Bytes(keys.Shot(name)), Bytes(pen.Shot(name))) << name << " shows the focus";
  }
}

// What the pen can reach the keys reach, at every level the settings may hold: a walk left
// from Start to the close button meets exactly the open choices, and the way back down to
// Start and Enter start the match.
struct StoredLevelCase {
  int32_t level;
  std::vector<std::string> walk;  // the choices the focus stands on, press by press
};

class KeysAtStoredLevel : public ::testing::TestWithParam<StoredLevelCase> {};

TEST_P(KeysAtStoredLevel, OpenTheChoicesThePenCanTapAndStartTheMatch) {
  const StoredLevelCase& c = GetParam();
  korvane_test::Sandbox sandbox;
  StoreLevel(sandbox, c.level);
  std::string script = "wait 12000\n";
  for (size_t i = 0; i < c.walk.size(); ++i) script += "key left\n";
  // From the close button: on to the first scene (Sky), down the first column to Easy, down to
  // Start.
  script += "key right\nkey down\nkey down\nkey down\nkey down\nwait 100\nstate\n";
  script += "key enter\nwait 100\nstate\n";
  korvane_test::RunResult run;
  const std::vector<std::string> choices = RunForChoices(sandbox, script, &run);
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  std::vector<std::string> expected = c.walk;
  for (const char* down : {"sky", "x", "o", "easy", "start"}) expected.push_back(down);
  EXPECT_EQ(choices, expected);
  ASSERT_EQ(run.states.size(), 2u);
  EXPECT_EQ(run.states[0].Int("gameState"), 0);
  EXPECT_EQ(run.states[1].Int("gameState"), 1) << "Enter on Start starts the match";
}

const std::vector<std::string> kFirstColumnOnly = {"start", "easy", "two-players", "o",
                                                   "x",     "sky",  "close"};
const std::vector<std::string> kMiddleOpen = {"start", "medium", "easy",     "two-players",
                                              "clam",  "o",      "starfish", "x",
                                              "ocean", "sky",    "close"};
const std::vector<std::string> kAllOpen = {"start",  "hard", "medium", "easy",     "two-players",
                                           "cactus", "clam", "o",      "scorpion", "starfish",
                                           "x",      "sand", "ocean",  "sky",      "close"};

INSTANTIATE_TEST_SUITE_P(
    Levels, KeysAtStoredLevel,
    ::testing::Values(StoredLevelCase{-1, kFirstColumnOnly}, StoredLevelCase{0, kFirstColumnOnly},
                      StoredLevelCase{1, kFirstColumnOnly}, StoredLevelCase{2, kMiddleOpen},
                      StoredLevelCase{3, kAllOpen}, StoredLevelCase{5, kAllOpen}),
    [](const auto& info) {
      const int32_t level = info.param.level;
      return level < 0 ? "Minus" + std::to_string(-level) : std::to_string(level);
    });

// A key's press goes through the pen's 500 ms guards: the keys that end a match or start a
// round, pressed again at once, click nothing on the screen that has just come.
struct GuardCase {
  const char* name;
  std::string script;  // after the selection screen has come
  int gameState;       // at the end
};

class KeyGuard : public ::testing::TestWithParam<GuardCase> {};

// Two players; mark 1 takes the top row, and once the win has dimmed the marks Enter begins the
// next round.
const std::string kWonRound =
    "tap 28 240\nwait 100\nkey enter\nwait 600\nkey 7\nwait 100\nkey 4\nwait 100\nkey 8\n"
    "wait 100\nkey 5\nwait 100\nkey 9\nwait 3000\nkey enter\nwait 50\n";

TEST_P(KeyGuard, RefusesWhatThePenWouldRefuse) {
  const GuardCase& c = GetParam();
  const korvane_test::RunResult run =
      korvane_test::Sandbox().Run(std::string("wait 12000\n") + c.script + "wait 100\nstate\n");
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  EXPECT_EQ(run.states.back().Int("gameState"), c.gameState);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, KeyGuard,
    ::testing::Values(
        // Escape back to the selection screen, then Enter at once: no new match.
        GuardCase{"EnterJustAfterANewMatch",
                  "key enter\nwait 600\nkey escape\nwait 150\nkey enter\n", 0},
        // The back button clicks a frame step or two after Escape: the match begins then.
        GuardCase{"EnterOnceTheGuardIsOver",
                  "key enter\nwait 600\nkey escape\nwait 650\nkey enter\n", 1},
        GuardCase{"PadStartJustAfterANewMatch", "pad start\nwait 600\npad b\nwait 150\npad start\n",
                  0},
        GuardCase{"PadAJustAfterANewMatch", "pad a\nwait 600\npad b\nwait 150\npad a\n", 0},
        // Escape right after the Enter that began the next round: the back button ignores it.
        GuardCase{"EscapeJustAfterANewRound", kWonRound + "key escape\n", 1},
        GuardCase{"EscapeOnceTheGuardIsOver", kWonRound + "wait 550\nkey escape\n", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A key's press shows the button pressed for a frame step before it clicks, exactly as the pen
// held on the button shows it.
struct PressLookCase {
  const char* name;
  const char* before;  // after the selection screen has come
  const char* key;
  uint16_t x, y;  // on the button
  int gameState;  // once it has clicked
};

class KeyPressLook : public ::testing::TestWithParam<PressLookCase> {};

TEST_P(KeyPressLook, IsThePensPressedLookThenTheClick) {
  const PressLookCase& c = GetParam();
  const std::string before = std::string("wait 12000\n") + c.before + "shot plain\n";
  const std::string after = "wait 45\nshot pressed\n";
  korvane_test::Sandbox keys, pen;
  const korvane_test::RunResult byKey =
      keys.Run(before + c.key + "\n" + after + "wait 100\nstate\n");
  const std::string at = std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
  const korvane_test::RunResult byPen =
      pen.Run(before + "down " + at + after + "up " + at + "wait 100\nstate\n");
  ASSERT_EQ(byKey.exitStatus, 0) << byKey.stderrText;
  ASSERT_EQ(byPen.exitStatus, 0) << byPen.stderrText;
  EXPECT_TRUE(Bytes(pen.Shot("pressed")) != Bytes(pen.Shot("plain"))) << "the pen presses";
  EXPECT_TRUE(Bytes(keys.Shot("pressed")) == Bytes(pen.Shot("pressed"))) << "the pen's look";
  EXPECT_EQ(byKey.states.back().Int("gameState"), c.gameState);
  EXPECT_EQ(byPen.states.back().Int("gameState"), c.gameState);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, KeyPressLook,
    ::testing::Values(PressLookCase{"StartByEnter", "", "key enter", 120, 285, 1},
                      PressLookCase{"StartByPadA", "", "pad a", 120, 285, 1},
                      PressLookCase{"StartByPadStart", "", "pad start", 120, 285, 1},
                      PressLookCase{"BackByEscape", "tap 120 285\nwait 700\n", "key escape", 20, 15,
                                    0}),
    [](const auto& info) { return std::string(info.param.name); });

// Enter on a choice chooses it: the trace names it, and the state line holds what is chosen.
TEST(KeyFocus, EachChoiceMadeIsTracedAndStandsInTheStateLine) {
  korvane_test::Sandbox sandbox;
  StoreLevel(sandbox, 2);
  const std::string script =
      "wait 12000\nkey up\n"                                        // shown on Start
      "key up\nkey enter\nwait 100\nkey up\nkey enter\nwait 100\n"  // Medium, the clam above
      "key up\nkey enter\nwait 100\nkey up\nkey enter\n"            // the starfish, the ocean
      "wait 100\nstate\n";
  const std::string tracePath = sandbox.Root() + "/trace.jsonl";
  const korvane_test::RunResult run = sandbox.Run(script, {"--trace", tracePath});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  std::vector<std::string> chosen;
  for (const korvane_test::StateLine& event : ReadTrace(tracePath)) {
    if (event.Text("event") == "choose") chosen.push_back(event.Text("choice"));
  }
  EXPECT_EQ(chosen, (std::vector<std::string>{"medium", "clam", "starfish", "ocean"}));
  const korvane_test::StateLine& state = run.states.back();
  EXPECT_EQ(state.Int("mode"), game::kMedium);
  EXPECT_EQ(state.Int("backgroundChoice"), 1);
  EXPECT_EQ(state.Int("markOneChoice"), 1);
  EXPECT_EQ(state.Int("markTwoChoice"), 1);
}

}  // namespace
}  // namespace game_e2e
