// SPDX-License-Identifier: MIT
// No output fails silently: a write error on standard output, a recording that would pass what
// a WAV file can hold, or a recording that cannot be opened ends the run with its message and
// exit status 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_korvane.h"

namespace {

namespace fs = std::filesystem;
using korvane_test::RunOptions;
using korvane_test::RunResult;
using korvane_test::Sandbox;

RunOptions ToDevFull() {
  RunOptions options;
  options.stdoutFile = "/dev/full";
  return options;
}

TEST(OutputFaults, AFullStandardOutputStopsTheRunWithOneMessage) {
  Sandbox sandbox;
  const RunResult run = sandbox.Run("wait 100\nstate\nwait 100\nstate\n", {}, ToDevFull());
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.stderrText, "script:2: cannot write standard output: No space left on device\n");

  for (const char* option : {"--help", "--version"}) {
    const RunResult printed = korvane_test::RunProgram({option}, ToDevFull());
    EXPECT_EQ(printed.exitStatus, 2) << option;
    EXPECT_EQ(printed.stderrText,
              "korvane: cannot write standard output: No space left on device\n");
  }
  const RunResult list =
      korvane_test::RunPkg({"list", std::string(KORVANE_BUILD_DIR) + "/Data.pkg"}, ToDevFull());
  EXPECT_EQ(list.exitStatus, 1);
  EXPECT_EQ(list.stderrText,
            "korvane-pkg: cannot write standard output: No space left on device\n");
}

TEST(OutputFaults, ARecordingThatCannotBeOpenedFailsBeforeTheRun) {
  Sandbox sandbox;
  const std::string path = sandbox.Root() + "/no-such-folder/sound.wav";
  const RunResult run = sandbox.Run("state\n", {"--audio-out", path});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.stderrText, "korvane: cannot write " + path + ": No such file or directory\n");
  EXPECT_TRUE(run.states.empty()) << "nothing ran";
}

TEST(OutputFaults, ARecordingPastWhatAWavFileHoldsStopsInBoundedMemory) {
  Sandbox sandbox;
  const std::string path = sandbox.Root() + "/sound.wav";
  // 49 days of silence at 22050 bytes a second: far past 4 GiB.
  const RunResult run =
      sandbox.Run("wait 2000\nfocus-lost\nwait 4294967295\nfocus-gained\nwait 100\nstate\n",
                  {"--audio-out", path});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.stderrText, "korvane: cannot write " + path +
                                ": the recording would pass the 4 GiB a WAV file can describe\n");
  EXPECT_LT(run.peakMemoryKb, 100 * 1024);
  EXPECT_FALSE(fs::exists(path)) << "a recording that failed is not put in place";
  for (const auto& entry : fs::directory_iterator(sandbox.Root())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".sound.wav")) << "left behind";
  }
}

TEST(OutputFaults, ALongRecordingIsWrittenAsItPlays) {
  Sandbox sandbox;
  const std::string path = sandbox.Root() + "/sound.wav";
  // Two minutes of the game's sound, held whole in memory, would be 2.6 MB.
  const std::string script = "wait 120000\nstate\n";
  const RunResult silent = sandbox.Run(script);
  const RunResult recorded = sandbox.Run(script, {"--audio-out", path});
  ASSERT_EQ(recorded.exitStatus, 0) << recorded.stderrText;
  EXPECT_GT(fs::file_size(path), 44u + 110000u * 11025 / 1000 * 2);
  ASSERT_EQ(silent.states.size(), 1u);
  ASSERT_EQ(recorded.states.size(), 1u);
  EXPECT_LT(recorded.states[0].Int("heapInUse") - silent.states[0].Int("heapInUse"), 256 * 1024);
}

}  // namespace
