// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using app::CommandLine;
using app::ParseCommandLine;

CommandLine Parsed(const std::vector<std::string>& args) {
  CommandLine commandLine;
  std::string error;
  EXPECT_TRUE(ParseCommandLine(args, &commandLine, &error)) << error;
  return commandLine;
}

TEST(CommandLine, WithoutArgumentsItIsTheWindowedGameAtTheScaleThatFits) {
  const CommandLine c = Parsed({});
  EXPECT_FALSE(c.headless);
  EXPECT_EQ(c.scale, 0u);  // the window chooses
  EXPECT_TRUE(c.recordFile.empty());
  EXPECT_TRUE(c.traceFile.empty());
  EXPECT_FALSE(c.fullscreen);
  EXPECT_TRUE(c.dataFile.empty());
  EXPECT_TRUE(c.settingsDir.empty());
}

TEST(CommandLine, ReadsTheOptionsOfTheWindowedGame) {
  const CommandLine c =
      Parsed({"--data", "my.pkg", "--settings=/tmp/s", "--scale", "3", "--fullscreen", "--record",
              "session.txt", "--trace", "events.jsonl"});
  EXPECT_EQ(c.recordFile, "session.txt");
  EXPECT_EQ(c.traceFile, "events.jsonl");
  EXPECT_EQ(c.dataFile, "my.pkg");
  EXPECT_EQ(c.settingsDir, "/tmp/s");
  EXPECT_EQ(c.scale, 3u);
  EXPECT_TRUE(c.fullscreen);
}

TEST(CommandLine, ReadsTheOptionsOfAHeadlessRun) {
  const CommandLine c =
      Parsed({"--headless", "--script", "-", "--start-tick", "4294967295", "--shots", "out",
              "--audio-out", "a.wav", "--low-colour", "--pixel-format", "555", "--data", "d.pkg",
              "--trace", "t.jsonl", "--timedemo"});
  EXPECT_TRUE(c.headless);
  EXPECT_EQ(c.traceFile, "t.jsonl");
  EXPECT_TRUE(c.timedemo);
  EXPECT_EQ(c.scriptFile, "-");
  EXPECT_EQ(c.startTick, 4294967295u);
  EXPECT_EQ(c.shotsDir, "out");
  EXPECT_EQ(c.audioOut, "a.wav");
  EXPECT_TRUE(c.lowColour);
  EXPECT_TRUE(c.pixelFormat555);
  EXPECT_EQ(c.dataFile, "d.pkg");
  EXPECT_FALSE(Parsed({"--headless", "--pixel-format", "565"}).pixelFormat555);
}

TEST(CommandLine, HelpAndVersionNeedNothingElse) {
  EXPECT_TRUE(Parsed({"--help"}).help);
  EXPECT_TRUE(Parsed({"--version"}).version);
  EXPECT_TRUE(Parsed({"--headless", "--scale", "2", "--help"}).help);
}

struct BadCase {
  std::vector<std::string> args;
  std::string message;
};

TEST(CommandLine, RefusesWhatItCannotReadWithAOneLineMessage) {
  const BadCase cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"-h"}, "unknown option -h"},
      {{"stray"}, "unexpected argument stray"},
      {{"--scale"}, "--scale needs N"},
      {{"--scale", "0"}, "bad value '0' for --scale"},
      {{"--scale", "17"}, "bad value '17' for --scale"},
      {{"--scale", "2x"}, "bad value '2x' for --scale"},
      {{"--headless", "--start-tick", "-1"}, "bad value '-1' for --start-tick"},
      {{"--headless", "--start-tick", "4294967296"}, "bad value '4294967296' for --start-tick"},
      {{"--headless", "--pixel-format", "888"}, "expected 555 or 565"},
      {{"--data="}, "bad value '' for --data"},
      {{"--fullscreen=yes"}, "--fullscreen takes no value"},
      {{"--headless", "--scale", "3"}, "--scale does not work with --headless"},
      {{"--shots", "x"}, "--shots works only with --headless"},
      {{"--headless", "--record", "s.txt"}, "--record does not work with --headless"},
      {{"--record"}, "--record needs FILE"},
      {{"--trace="}, "bad value '' for --trace"},
  };
  for (const auto& c : cases) {
    CommandLine commandLine;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(c.args, &commandLine, &error)) << c.args[0];
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(CommandLine, HelpGivesEveryWorkingOptionALineOfItsOwn) {
  const std::string help = app::HelpText();
  for (const char* option :
       {"--help", "--version", "--headless", "--data FILE", "--settings DIR", "--scale N",
        "--fullscreen", "--script FILE|-", "--start-tick T", "--shots DIR", "--audio-out FILE.wav",
        "--low-colour", "--pixel-format 555|565", "--record FILE", "--trace FILE", "--timedemo"}) {
    int lines = 0;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with(std::string("  ") + option)) ++lines;
    }
    EXPECT_EQ(lines, 1) << option;
  }
}

}  // namespace
