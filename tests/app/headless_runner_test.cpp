// SPDX-License-Identifier: MIT
#include "app/headless_runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/shell_state.h"
#include "game/match_state.h"
#include "support/run_korvane.h"
#include "support/temp_folder.h"

namespace {

namespace p = platform;
using app::HeadlessRunner;
using platform::headless::HeadlessBackend;

// A window procedure and timers that stand in for the game and log what reaches them, each
// entry stamped with the tick count.
struct StandIn {
  // Most tests compare this whole list, so the order of the entries counts as much as their text.
  std::vector<std::string> log;
  // Belongs to the fixture. It must be set before the window is created, because Procedure reads
  // it on every message.
  HeadlessBackend* backend = nullptr;
  // Handed to PostQuit when the window is destroyed, and so the status that a run ends with.
  int quitCode = 0;
  uint32_t closeAt = 0;  // a timer closes the program at this tick, when not 0
};
// Global because the procedure and the callbacks are plain functions that know nothing of the
// fixture.
StandIn standIn;

void Log(const std::string& what) {
  // Gives entries such as "up 10,20@1050", which pin down both the event and its time.
  standIn.log.push_back(what + "@" + std::to_string(p::GetTickCount()));
}

intptr_t Procedure(p::WindowHandle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  auto& window = standIn.backend->Window();
  // The position is packed with x in the low 16 bits and y above them: for 10,20 lParam is 20 *
  // 65536 + 10 = 1310730, which splits back into 10 and 20.
  const std::string at = std::to_string(lParam & 0xFFFF) + "," + std::to_string(lParam >> 16) +
                         (wParam == p::kKeyLButton ? " pressed" : "");
  switch (message) {
    case p::kMsgPaint:
      window.BeginPaint();
      window.EndPaint();
      Log("paint");
      return 0;
    case p::kMsgLButtonDown:
      Log("down " + at);
      return 0;
    case p::kMsgMouseMove:
      Log("move " + at);
      return 0;
    case p::kMsgLButtonUp:
      Log("up " + at);
      return 0;
    case p::kMsgSetFocus:
      Log("set-focus");
      return 0;
    case p::kMsgKillFocus:
      Log("kill-focus");
      return 0;
    case p::kMsgClose:
      Log("close");
      // The default procedure goes on to destroy the window, which is why "destroy" follows
      // "close" at the same tick in the logs.
      return window.DefaultProcedure(message, wParam, lParam);
    case p::kMsgDestroy:
      Log("destroy");
      // Without this the message loop would not learn that the program has ended.
      window.PostQuit(standIn.quitCode);
      return 0;
    default:
      return 0;
  }
}

// Invalidates on every tick, and closes the program when its time comes.
void FrameTick(void*, uint32_t, uint32_t id, uint32_t time) {
  Log("timer " + std::to_string(id));
  // Compared with >= because a timer may step over the exact tick. The return skips the
  // Invalidate, so no paint is asked for after the close.
  if (standIn.closeAt != 0 && time >= standIn.closeAt) {
    p::GetWindow().Send(p::kMsgClose, 0, 0);
    return;
  }
  p::GetWindow().Invalidate();
}

void WaveDone(p::WaveHandle, uint32_t message, uintptr_t, uintptr_t, uintptr_t) {
  // A wave device reports its opening and closing through the same callback; only a finished
  // buffer is wanted here.
  if (message != p::kWomDone) return;
  Log("buffer done");
  // Asks for a paint, so that the log shows whether one follows the finished buffer at the same
  // tick.
  p::GetWindow().Invalidate();
}

class HeadlessRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh value, so no log, quit code or closing time is carried over from the test before.
    standIn = StandIn{};
    standIn.backend = &backend;
  }

  // Creates the window as the game does, forgets what that logged, and runs the script.
  int Run(const std::string& script) {
    std::vector<app::ScriptCommand> commands;
    std::string error;
    EXPECT_TRUE(app::ParseScript(script, &commands, &error)) << error;
    backend.Window().Create("Korvane", Procedure);
    // Messages still waiting after Create are worked off before the log is cleared; otherwise they
    // would stand in front of the script's own.
    backend.Window().Idle();
    standIn.log.clear();
    HeadlessRunner runner(backend, commands, shots);
    return runner.Run();
  }

  // Static because it is called while the backend member is being initialised.
  static platform::headless::HeadlessOptions StartingAt(uint32_t tick) {
    platform::headless::HeadlessOptions options;
    options.startTick = tick;
    return options;
  }

  // Time starts at 1000, so an entry stamped 1050 happened 50 ms into the script.
  HeadlessBackend backend{StartingAt(1000)};
  korvane_test::TempFolder shotsFolder;
  // Declared after shotsFolder, since members are initialised in that order and this one reads the
  // folder's path.
  const std::string shots = shotsFolder.Path();
};

using Log_ = std::vector<std::string>;

TEST_F(HeadlessRunnerTest, ATapHoldsThePenDownForFiftyMilliseconds) {
  // The tap itself moves the clock from 1000 to 1050; the move and the close take no time. The
  // move is logged without "pressed" because the pen is up again.
  Run("tap 10 20\nmove 30 40\n");
  EXPECT_EQ(standIn.log, (Log_{"down 10,20 pressed@1000", "up 10,20@1050", "move 30,40@1050",
                               "close@1050", "destroy@1050"}));
}

TEST_F(HeadlessRunnerTest, PenAndFocusCommandsBecomeTheirMessages) {
  // Only the move between down and up carries the pressed button.
  Run("down 1 2\nmove 3 4\nup 5 6\nfocus-lost\nfocus-gained\n");
  EXPECT_EQ(standIn.log, (Log_{"down 1,2 pressed@1000", "move 3,4 pressed@1000", "up 5,6@1000",
                               "kill-focus@1000", "set-focus@1000", "close@1000", "destroy@1000"}));
}

TEST_F(HeadlessRunnerTest, TimerTicksAndFinishedBuffersRunInTimeOrderEachFollowedByItsPaint) {
  p::WaveFormat format{1, 1, 11025, 22050, 2, 16, 0};
  p::WaveHandle device = nullptr;
  ASSERT_EQ(p::GetWaveOut().Open(&device, 0, &format, WaveDone, 0), p::kWaveNoError);
  // 1323 samples of two bytes at 11025 a second last 0.12 s, so a buffer started at 1000 is done
  // at 1120.
  std::vector<uint8_t> samples(1323 * 2);  // 120 ms
  p::WaveHeader header;
  header.data = samples.data();
  header.bufferLength = static_cast<uint32_t>(samples.size());
  ASSERT_EQ(p::GetWaveOut().Prepare(device, &header), p::kWaveNoError);
  ASSERT_EQ(p::GetWaveOut().Write(device, &header), p::kWaveNoError);
  // Ticks fall at 1045, 1090 and 1135, on both sides of the finished buffer; the next, at 1180,
  // lies beyond the script's end at 1140.
  p::GetTimers().Set(101, 45, FrameTick);

  Run("wait 140\n");
  const Log_ expected = {"timer 101@1045",   "paint@1045",  "timer 101@1090", "paint@1090",
                         "buffer done@1120", "paint@1120",  "timer 101@1135", "paint@1135",
                         "close@1140",       "destroy@1140"};
  EXPECT_EQ(standIn.log, expected);
  // The device is reset first so that it holds the buffer no longer, then the header is unprepared
  // and the device closed. The header and samples are locals and must outlive that use.
  EXPECT_EQ(p::GetWaveOut().Reset(device), p::kWaveNoError);
  EXPECT_EQ(p::GetWaveOut().Unprepare(device, &header), p::kWaveNoError);
  EXPECT_EQ(p::GetWaveOut().Close(device), p::kWaveNoError);
}

TEST_F(HeadlessRunnerTest, CloseEndsTheRunAndTheRestOfTheScriptIsNotRun) {
  standIn.quitCode = 0;
  testing::internal::CaptureStdout();
  EXPECT_EQ(Run("close\nstate\ntap 1 1\n"), 0);
  // An empty output shows that the state command after the close did not run.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(standIn.log, (Log_{"close@1000", "destroy@1000"}));
}

TEST_F(HeadlessRunnerTest, WhenTheProgramClosesItselfTheRunEndsThereWithItsStatus) {
  standIn.quitCode = 3;
  // This is the timer's second tick, 1000 + 2 * 45, well inside the 500 ms wait.
  standIn.closeAt = 1090;
  p::GetTimers().Set(101, 45, FrameTick);
  testing::internal::CaptureStdout();
  EXPECT_EQ(Run("wait 500\nstate\n"), 3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(standIn.log.back(), "destroy@1090");
  EXPECT_EQ(backend.Clock().Now(), 1090u);  // time stopped where the program ended
}

TEST_F(HeadlessRunnerTest, TheEndOfTheScriptClosesTheProgramAsTheCloseCommandDoes) {
  EXPECT_EQ(Run("wait 10\n"), 0);
  EXPECT_EQ(standIn.log, (Log_{"close@1010", "destroy@1010"}));
}

TEST_F(HeadlessRunnerTest, StatePrintsOneLineOfTheGameAndTheShell) {
  // The match and shell states are global, so they start from defaults here and are put back at
  // the end for the tests that follow.
  game::matchState = game::MatchState{};
  game::matchState.gameState = game::kMarkTwoWon;
  game::matchState.mode = game::kHard;
  game::matchState.unlockedLevel = 3;
  game::matchState.scoreOne = 1;
  game::matchState.scoreTwo = 2;
  game::matchState.board = {1, 2, 0, 0, 2, 0, 1, 0, 2};
  game::matchState.markOneToMove = 0;
  app::shellState = app::ShellState{};
  app::shellState.logosDone = 1;
  app::shellState.running = 1;
  testing::internal::CaptureStdout();
  Run("wait 7\nstate\n");
  const std::string out = testing::internal::GetCapturedStdout();
  // Guards the size() - 1 below, which would wrap around on an empty string.
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.find('\n'), out.size() - 1);  // one line
  korvane_test::StateLine state;
  // The parser is given the line without its newline.
  ASSERT_TRUE(korvane_test::ParseStateLine(out.substr(0, out.size() - 1), &state)) << out;
  EXPECT_EQ(state.Int("tick"), 1007);
  EXPECT_EQ(state.Int("gameState"), 3);
  EXPECT_EQ(state.Int("mode"), 3);
  EXPECT_EQ(state.Int("unlockedLevel"), 3);
  EXPECT_EQ(state.Int("scoreOne"), 1);
  EXPECT_EQ(state.Int("scoreTwo"), 2);
  // The nine cells are printed as digits in the order of the array.
  EXPECT_EQ(state.Text("board"), "120020102");
  EXPECT_EQ(state.Int("markOneToMove"), 0);
  EXPECT_EQ(state.Int("logosDone"), 1);
  EXPECT_EQ(state.Int("running"), 1);
  game::matchState = game::MatchState{};
  app::shellState = app::ShellState{};
}

TEST_F(HeadlessRunnerTest, ShotWritesWhatTheDisplayShowsAsAPng) {
  Run("shot first\n");
  EXPECT_TRUE(std::filesystem::exists(shots + "/first.png"));
}

TEST_F(HeadlessRunnerTest, AShotThatCannotBeWrittenStopsTheRunWithStatusTwo) {
  // A folder of the same name makes the write fail whatever rights the user has.
  std::filesystem::create_directories(shots + "/taken.png");  // a folder where the file goes
  testing::internal::CaptureStderr();
  // The quit code is 0 here, so the 2 comes from the runner itself.
  EXPECT_EQ(Run("shot taken\nstate\n"), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("script:1: cannot write"),
            std::string::npos);
  EXPECT_EQ(standIn.log, (Log_{"close@1000", "destroy@1000"}));  // the program shut down
}

}  // namespace
