// SPDX-License-Identifier: MIT
// Headless runs of the real program driven by scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/run_korvane.h"

namespace {

using korvane_test::RunKorvane;
using korvane_test::RunOptions;
using korvane_test::Sandbox;

// Long enough for both logos and the intro tune to end and the selection screen to be up.
constexpr const char* kPastTheLogos = "wait 12000\n";

// A script with one bad line, and the text that standard error must contain; other output around
// it is allowed.
struct BadScript {
  std::string script;
  std::string message;
};

TEST(RunnerScript, ALineItCannotReadStopsTheRunNamingTheLine) {
  const BadScript cases[] = {
      {"state\nwait 10\nhop 3\n", "script:3: unknown command 'hop'"},
      {"# comment\nwait soon\n", "script:2: 'soon' is not a number"},
      {"tap 10\n", "script:1: missing argument"},
  };
  for (const auto& c : cases) {
    const auto run = RunKorvane(c.script);
    EXPECT_EQ(run.exitStatus, 2) << c.script;
    EXPECT_NE(run.stderrText.find(c.message), std::string::npos) << run.stderrText;
    EXPECT_TRUE(run.states.empty()) << "the script is read whole before the game starts";
  }
}

TEST(RunnerScript, AMissingDataFileClosesTheProgramAtStartAndTheScriptIsNotRun) {
  const auto run = RunKorvane("state\n", {"--data", "/nonexistent/Data.pkg"});
  // A start that fails for want of data gives status 1, unlike the 2 for a script that cannot be
  // read.
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.stderrText.find("File I/O Error: "), std::string::npos) << run.stderrText;
  EXPECT_TRUE(run.states.empty());
}

// The clock begins at --start-tick and moves with the script, so exact values can be expected:
// 7000, then 7000 + 250 = 7250, then 50 more for the tap.
TEST(RunnerScript, StateGivesTheVirtualTickAndEveryFieldOfTheGame) {
  const auto run =
      RunKorvane("state\nwait 250\nstate\ntap 5 300\nstate\n", {"--start-tick", "7000"});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  ASSERT_EQ(run.states.size(), 3u) << run.stderrText;
  EXPECT_EQ(run.states[0].Int("tick"), 7000);
  EXPECT_EQ(run.states[1].Int("tick"), 7250);
  EXPECT_EQ(run.states[2].Int("tick"), 7300);  // a tap holds the pen down for 50 ms
  for (const char* field : {"gameState", "mode", "unlockedLevel", "scoreOne", "scoreTwo",
                            "markOneToMove", "logosDone", "running"}) {
    EXPECT_TRUE(run.states[0].Has(field)) << field;
  }
  EXPECT_EQ(run.states[0].Text("board"), "000000000");
  EXPECT_EQ(run.states[0].Int("logosDone"), 0);
}

TEST(RunnerScript, CloseEndsTheRunAndNothingAfterItRuns) {
  const auto run = RunKorvane("state\nclose\nstate\n");
  EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
  EXPECT_EQ(run.states.size(), 1u);
}

TEST(RunnerScript, TheCloseButtonEndsTheRunAndTheRestOfTheScriptIsNotRun) {
  const auto run = RunKorvane(std::string(kPastTheLogos) + "state\ntap 230 2\nstate\n");
  EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
  ASSERT_EQ(run.states.size(), 1u) << run.stderrText;
  // Still running just before the tap, so it is the tap that ends the run and not an earlier exit.
  EXPECT_EQ(run.states[0].Int("running"), 1);
}

TEST(RunnerScript, AScriptCanComeFromStandardInput) {
  RunOptions options;
  options.scriptOnStdin = true;
  const auto run = RunKorvane("wait 90\nstate\n", {}, options);
  EXPECT_EQ(run.exitStatus, 0) << run.stderrText;
  ASSERT_EQ(run.states.size(), 1u);
  // Without --start-tick the clock begins at 0, so the tick equals the wait.
  EXPECT_EQ(run.states[0].Int("tick"), 90);
}

TEST(RunnerScript, ShotWritesA240By320PngInTheShotsFolder) {
  Sandbox sandbox;
  const auto run = sandbox.Run(std::string(kPastTheLogos) + "shot selection\n");
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  std::ifstream png(sandbox.Shot("selection"), std::ios::binary);
  ASSERT_TRUE(png.good());
  // A PNG opens with an 8-byte signature, then the first chunk's 4-byte length and 4-byte type, so
  // width starts at byte 16 and height at byte 20. The height 320 is stored as 0, 0, 1, 64, that
  // is 256 + 64. Unsigned bytes keep values above 127, such as the width's 240, from turning
  // negative in the shifts, and the zeros make a short file fail the checks.
  unsigned char header[24] = {};
  png.read(reinterpret_cast<char*>(header), sizeof header);
  EXPECT_EQ(header[1], 'P');
  EXPECT_EQ(header[12], 'I');  // IHDR: width and height, big-endian
  EXPECT_EQ((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19], 240);
  EXPECT_EQ((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23], 320);
}

// The size is only bounded from below, with a tenth of a second of slack: 44 + 66150 - 2205 =
// 63989 bytes for the 3 seconds.
TEST(RunnerScript, AudioOutWritesWhatTheWaveDevicePlayed) {
  Sandbox sandbox;
  const std::string wav = sandbox.Root() + "/out.wav";
  const auto run = sandbox.Run("wait 3000\n", {"--audio-out", wav});
  ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
  std::ifstream in(wav, std::ios::binary);
  ASSERT_TRUE(in.good());
  char riff[4] = {};
  in.read(riff, 4);
  EXPECT_EQ(std::string(riff, 4), "RIFF");
  // 3 s of 16-bit mono at 11025 samples a second, and the header.
  EXPECT_GE(std::filesystem::file_size(wav), 44u + 2u * 11025u * 3u - 2u * 11025u / 10u);
}

}  // namespace
