// SPDX-License-Identifier: MIT
// The game played without a pointer: the arrows and Enter, or a pad alone, walk the focus over
// the choices and the cells, and the focus is drawn only while the keys are in use.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "e2e/game_script.h"

namespace game_e2e {
namespace {

void StoreLevel(const korvane_test::Sandbox& sandbox, uint32_t level) {
  const std::string key = sandbox.SettingsDir() + "/SOFTWARE/Orrinworks/Korvane";
  std::filesystem::create_directories(key);
  char line[32];
  std::snprintf(line, sizeof line, "dword:%08x\n", level);
  std::ofstream(key + "/CurrentLevel") << line;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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
  StoreLevel(sandbox, c.storedLevel);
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
      {"right", "close"},        // the close button comes last
      {"right", "close"},        // and nothing after it
      {"left", "start"},         //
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
      {"left", "sky"},           // nothing comes before the first scene
      {"up", "close"},           // the close button stands above the first row
      {"down", "ocean"},         // and back down to the open scene nearest it
  };
  korvane_test::Sandbox sandbox;
  StoreLevel(sandbox, 2);
  std::string script = "wait 12000\n";
  for (const Press& press : presses) script += std::string("key ") + press.key + "\n";
  script += "wait 100\nstate\n";
  const std::string tracePath = sandbox.Root() + "/trace.jsonl";
  const korvane_test::RunResult run = sandbox.Run(script, {"--trace", tracePath});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  std::vector<std::string> choices;
  for (const korvane_test::StateLine& event : ReadTrace(tracePath)) {
    if (event.Text("event") == "focus") choices.push_back(event.Text("choice"));
  }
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

// Enter on a choice chooses it: the trace names it, and the state line holds what is chosen.
TEST(KeyFocus, EachChoiceMadeIsTracedAndStandsInTheStateLine) {
  korvane_test::Sandbox sandbox;
  StoreLevel(sandbox, 2);
  const std::string script =
      "wait 12000\nkey up\n"                       // shown on Start
      "key up\nkey enter\nwait 100\nkey up\nkey enter\nwait 100\n"  // Medium, the clam above
      "key up\nkey enter\nwait 100\nkey up\nkey enter\n"             // the starfish, the ocean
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
