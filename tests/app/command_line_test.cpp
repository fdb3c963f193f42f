// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

using app::CommandLine;
using app::ParseCommandLine;

// Checks what the parser makes of a command line and what the help text tells the player. Tests of
// good lines go through Parsed, which reports a refusal with the parser's own message and still
// returns the struct, so the checks after it run as well. Tests of bad lines call ParseCommandLine
// themselves and look for a piece of its message. The help tests search the text as a whole or
// read it line by line. Each test builds its own values, so their order does not matter.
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
  // Mixes the two ways to give a value: --settings joins it with '=', the others take the next
  // word.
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
  // The start tick is the largest 32-bit value, so it must be read as unsigned. The lone '-' has
  // to pass as the value of --script although it begins like an option.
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
  // The other format must leave the field false, which shows that it follows the value and not
  // just the presence of the option.
  EXPECT_FALSE(Parsed({"--headless", "--pixel-format", "565"}).pixelFormat555);
}

TEST(CommandLine, HelpAndVersionNeedNothingElse) {
  EXPECT_TRUE(Parsed({"--help"}).help);
  EXPECT_TRUE(Parsed({"--version"}).version);
  // --scale with --headless is refused in the table of bad cases below; asking for help lifts that
  // conflict.
  EXPECT_TRUE(Parsed({"--headless", "--scale", "2", "--help"}).help);
}

TEST(CommandLine, HelpAndVersionHaveTheirShortForms) {
  EXPECT_TRUE(Parsed({"-h"}).help);
  EXPECT_TRUE(Parsed({"-V"}).version);
  // Shows that the two short forms set different fields.
  EXPECT_FALSE(Parsed({"-h"}).version);
}

TEST(CommandLine, ResetProgressWorksInBothModes) {
  EXPECT_TRUE(Parsed({"--reset-progress"}).resetProgress);
  EXPECT_TRUE(Parsed({"--headless", "--settings", "s", "--reset-progress"}).resetProgress);
  EXPECT_FALSE(Parsed({}).resetProgress);
}

// The message is a piece to be found anywhere in the error, not its whole text.
struct BadCase {
  std::vector<std::string> args;
  std::string message;
};

TEST(CommandLine, RefusesWhatItCannotReadWithAOneLineMessage) {
  // The numbers lie just outside what is accepted: 4294967296 is one more than the largest start
  // tick, and '2x' begins as a number but does not end as one. An option with no word after it is
  // told what it needs, while one ending in '=' was given an empty value and is told that the
  // value is bad.
  const BadCase cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"-v"}, "unknown option -v"},  // the version's short form is upper case
      {{"-H"}, "unknown option -H"},
      {{"-hV"}, "unknown option -hV"},  // short forms do not combine
      {{"--h"}, "unknown option --h"},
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
      {{"--headless", "--record", "s.txt"}, "--record works with --headless only with --online"},
      {{"--headless", "--online"}, "--online needs --relay URL"},
      {{"--headless", "--relay", "ws://h:1"}, "--relay works only with --online"},
      {{"--headless", "--online", "--relay", "http://h:1"}, "expected ws://HOST:PORT"},
      {{"--record"}, "--record needs FILE"},
      {{"--trace="}, "bad value '' for --trace"},
  };
  for (const auto& c : cases) {
    CommandLine commandLine;
    std::string error;
    // The first argument names the case in a failure, so every case needs at least one argument.
    EXPECT_FALSE(ParseCommandLine(c.args, &commandLine, &error)) << c.args[0];
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // A newline at the very end would fail too, so the error must come without one.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(CommandLine, OnlineTakesItsCodeOnlyWhenOneFollows) {
  // The word after --online is itself an option here, so it must not be swallowed as the code.
  const CommandLine maker =
      Parsed({"--headless", "--online", "--relay", "ws://a:1", "--relay", "wss://b:2"});
  EXPECT_TRUE(maker.online);
  EXPECT_EQ(maker.onlineCode, "");
  // A repeated --relay adds to the list in the order given and does not replace the first one.
  EXPECT_EQ(maker.relays, (std::vector<std::string>{"ws://a:1", "wss://b:2"}));
  // The code is kept as typed, with its lower case and hyphen; the window's case below keeps a
  // space in the same way.
  const CommandLine joiner = Parsed({"--headless", "--online", "k7q2-9xmd", "--relay", "ws://a:1"});
  EXPECT_EQ(joiner.onlineCode, "k7q2-9xmd");
  // With --online as the last word there is nothing to take, and the code stays empty.
  EXPECT_EQ(Parsed({"--headless", "--relay", "ws://a:1", "--online"}).onlineCode, "");
  // The window finds its relay itself when none is given.
  const CommandLine window = Parsed({"--online", "K7Q2 9XMD"});
  EXPECT_TRUE(window.online);
  EXPECT_EQ(window.onlineCode, "K7Q2 9XMD");
  EXPECT_TRUE(window.relays.empty());
  // A korvane://join/ link, as the desktop opens it.
  const CommandLine link = Parsed({"korvane://join/K7Q29XMD/"});
  EXPECT_TRUE(link.online);
  EXPECT_EQ(link.onlineCode, "K7Q29XMD");
}

TEST(CommandLine, HelpGivesEveryWorkingOptionALineOfItsOwn) {
  const std::string help = app::HelpText();
  for (const char* option :
       {"-h, --help", "-V, --version", "--headless", "--data FILE", "--settings DIR", "--scale N",
        "--fullscreen", "--script FILE|-", "--start-tick T", "--shots DIR", "--audio-out FILE.wav",
        "--low-colour", "--pixel-format 555|565", "--record FILE", "--trace FILE", "--timedemo",
        "--reset-progress", "--online [CODE]", "--relay URL"}) {
    int lines = 0;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);) {
      // On a blank line this is npos and the sum below wraps around; the npos test comes first in
      // the condition, so that sum is never used as an index.
      const size_t text = line.find_first_not_of(' ');
      const size_t end = text + std::strlen(option);
      // The option must open the line and be followed by a space or the line's end, so a mention
      // inside another option's description does not count. With two spaces before "--data FILE",
      // text is 2 and end is 2 + 11 = 13, where a space must stand.
      if (text != std::string::npos && line.compare(text, std::strlen(option), option) == 0 &&
          (line.size() == end || line[end] == ' ')) {
        ++lines;
      }
    }
    // 0 means that the option has no line of its own, 2 that it is listed twice.
    EXPECT_EQ(lines, 1) << option;
  }
}

TEST(CommandLine, HelpFitsEightyColumnsAndListsTheKeys) {
  const std::string help = app::HelpText();
  std::istringstream in(help);
  for (std::string line; std::getline(in, line);) {
    // size() counts bytes, so a character outside ASCII uses up more than one of the 80.
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(line.find('\t'), std::string::npos) << line;
  }
  // The space after M keeps a word that merely begins with a capital M from passing for the key.
  for (const char* key : {"Ctrl+Q", "keypad", "Enter", "Space", "Escape", "M ", "F11", "F12"}) {
    EXPECT_NE(help.find(key), std::string::npos) << key;
  }
}

// The help says what the system has: its settings store, and game controllers only where the
// window answers to them.
TEST(CommandLine, HelpSaysWhatTheSystemHas) {
  const std::string desktop = app::HelpText();
  EXPECT_NE(desktop.find("Game controllers in the window:"), std::string::npos);
  EXPECT_NE(desktop.find("korvane/registry"), std::string::npos);
  // The argument gives the words for the settings store and says that there are no game
  // controllers. The words must appear as given, and the default store must be gone.
  const std::string windows =
      app::HelpText({"the registry key below HKEY_CURRENT_USER for the settings", false});
  EXPECT_EQ(windows.find("Game controllers in the window:"), std::string::npos);
  EXPECT_NE(windows.find("the registry key below HKEY_CURRENT_USER"), std::string::npos) << windows;
  EXPECT_EQ(windows.find("korvane/registry"), std::string::npos);
}

// A player who meets a fault finds where to send it at the foot of the help, and what to send.
TEST(CommandLine, HelpEndsWithWhereToReportAFault) {
  const std::string help = app::HelpText();
  // The last match is taken, so the foot runs from there to the end of the help; the newline in
  // front demands that the notice starts a line.
  const size_t report = help.rfind("\nReport a fault to <");
  // Must stop the test here, since substr would throw on npos.
  ASSERT_NE(report, std::string::npos) << help;
  const std::string foot = help.substr(report);
  for (const char* what : {"korvane -V", "--record"}) {
    EXPECT_NE(foot.find(what), std::string::npos) << what;
  }
}

}  // namespace
