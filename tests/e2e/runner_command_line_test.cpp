// SPDX-License-Identifier: MIT
// The program's command line, as a user meets it.
#include <gtest/gtest.h>

#include "support/run_korvane.h"

namespace {

using korvane_test::RunProgram;

TEST(RunnerCommandLine, VersionAndHelpExitZero) {
  const auto version = RunProgram({"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.stdoutLines, (std::vector<std::string>{"korvane 1.0.0"}));

  const auto help = RunProgram({"--help"});
  EXPECT_EQ(help.exitStatus, 0);
  ASSERT_FALSE(help.stdoutLines.empty());
  EXPECT_TRUE(help.stdoutLines[0].starts_with("Usage: korvane"));
  EXPECT_TRUE(help.stderrText.empty());
}

TEST(RunnerCommandLine, AnUnknownOptionOrABadValueIsOneLineOnStandardErrorAndStatusTwo) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--frobnicate"}, {"--scale", "zero"}, {"--headless", "--pixel-format", "444"}}) {
    const auto run = RunProgram(args);
    EXPECT_EQ(run.exitStatus, 2) << args[0];
    EXPECT_TRUE(run.stdoutLines.empty());
    ASSERT_FALSE(run.stderrText.empty());
    EXPECT_EQ(run.stderrText.find('\n'), run.stderrText.size() - 1) << run.stderrText;
  }
}

TEST(RunnerCommandLine, AScriptThatCannotBeReadIsStatusTwo) {
  const auto run = RunProgram({"--headless", "--script", "/nonexistent/script.txt"});
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.stderrText.find("/nonexistent/script.txt"), std::string::npos);
}

}  // namespace
