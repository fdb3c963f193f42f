// SPDX-License-Identifier: MIT
// The recorder: a session's inputs as a headless script with the time between them.
#include "app/record.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using app::Recorder;
using app::ScriptCommand;
using app::ScriptOp;

// Keys, focus changes and closing carry no position, so x and y default to 0; the expected script
// below shows such commands written as a bare word.
ScriptCommand At(ScriptOp op, uint16_t x = 0, uint16_t y = 0) {
  ScriptCommand command;
  command.op = op;
  command.x = x;
  command.y = y;
  return command;
}

// A file that cannot be opened reads as an empty string, not as an error, so callers must compare
// the content or check that it is not empty.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RecorderTest : public ::testing::Test {
 protected:
  // Must stay declared before path, whose initializer calls it: members are initialized in order
  // of declaration.
  korvane_test::TempFolder folder;
  std::string path = folder.Path("record.txt");
};

TEST_F(RecorderTest, WritesEachInputWithAWaitWhereTimePassedAcrossTheTicksWrap) {
  {
    // Close is not called here. The file is read only after this block, so the test relies on the
    // recorder's destruction leaving the whole script on disk.
    Recorder recorder;
    ASSERT_EQ(recorder.Open(path, 4294967000u, 2, "my.pkg"), "");
    recorder.Note(4294967000u, At(ScriptOp::kDown, 10, 20));  // at the very start: no wait
    recorder.Note(4294967100u, At(ScriptOp::kMove, 11, 21));
    recorder.Note(4294967100u, At(ScriptOp::kMove, 12, 22));  // the same tick: no wait
    recorder.Note(50, At(ScriptOp::kUp, 12, 22));             // past the wrap: 196 + 50
    recorder.Note(1050, At(ScriptOp::kFocusLost));
    recorder.Note(1051, At(ScriptOp::kFocusGained));
    recorder.Note(2000, At(ScriptOp::kBack));
    // The note brings its own wait, 2500 - 2000 = 500, so the close at the same tick gets none.
    recorder.NoteState(2500, "{\"tick\":2500}");
    recorder.Note(2500, At(ScriptOp::kClose));
  }
  EXPECT_EQ(ReadFile(path),
            "# --start-tick 4294967000\n"
            "# A session recorded in the window. Replay it with\n"
            "#   korvane --headless --start-tick 4294967000 --data my.pkg --script " +
                path +
                "\n"
                "# and a settings store whose CurrentLevel is 2, as it was at the start.\n"
                "down 10 20\n"
                "wait 100\n"
                "move 11 21\n"
                "move 12 22\n"
                "wait 246\n"
                "up 12 22\n"
                "wait 1000\n"
                "focus-lost\n"
                "wait 1\n"
                "focus-gained\n"
                "wait 949\n"
                "back\n"
                "wait 500\n"
                "# in the window: {\"tick\":2500}\n"
                "state\n"
                "close\n");
  std::vector<ScriptCommand> commands;
  std::string error;
  EXPECT_TRUE(app::ParseScript(ReadFile(path), &commands, &error)) << error;
  // Seven inputs, the state command and seven waits make 15; the lines that begin with # add
  // nothing.
  EXPECT_EQ(commands.size(), 15u);
}

TEST_F(RecorderTest, AFileThatCannotBeWrittenIsRefusedAndNothingIsNoted) {
  Recorder recorder;
  // Folders cannot be created under /proc, even by root, so the open fails whoever runs the test.
  EXPECT_NE(recorder.Open("/proc/no-such-folder/session.txt", 0, 1), "");
  EXPECT_FALSE(recorder.IsOpen());
  recorder.Note(10, At(ScriptOp::kDown));  // harmless
}

// What a shell makes of the word, read back through printf.
std::string ThroughShell(const std::string& quoted) {
  // The %s format prints its argument without interpreting backslashes or adding a newline, so the
  // output can be compared byte for byte.
  const std::string command = "printf '%s' " + quoted;
  std::FILE* shell = ::popen(command.c_str(), "r");
  std::string out;
  // c is an int so that EOF stays distinct from every byte value.
  for (int c; (c = std::fgetc(shell)) != EOF;) out += static_cast<char>(c);
  ::pclose(shell);
  return out;
}

// A disk that fills while the game is recorded (here a file-size limit, which fails the write
// the same way): the fault is told once as it happens, and the script is kept up to its last
// whole line, which reads back as a script.
TEST_F(RecorderTest, AWriteThatFailsIsToldAtOnceAndTheScriptIsKeptToItsLastWholeLine) {
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG, whose text is
  // the "File too large" expected below.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> told;
  {
    Recorder recorder;
    ASSERT_EQ(recorder.Open(path, 1000, 1), "");
    recorder.OnFault([&told](const std::string& fault) { told.push_back(fault); });
    rlimit small = before;
    // Only the soft limit is lowered, because an unprivileged process may raise that again up to
    // the hard limit.
    small.rlim_cur = 400;  // the header and a few lines, the last of them cut by the limit
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The ticks are one apart, so each of the 99 notes needs a "wait 1" line of 7 bytes. Those
    // alone come to 693 bytes, well past the limit of 400.
    for (uint32_t tick = 1001; tick < 1100; ++tick) recorder.Note(tick, At(ScriptOp::kTap, 5, 6));
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    // The limit is already lifted, so the error returned here has to come from the failure during
    // the notes.
    EXPECT_NE(recorder.Close(), "");
  }
  std::signal(SIGXFSZ, oldHandler);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "cannot write " + path + ": File too large");
  const std::string kept = ReadFile(path);
  ASSERT_FALSE(kept.empty()) << "what was written before the fault is kept";
  EXPECT_LE(kept.size(), 400u);
  EXPECT_EQ(kept.back(), '\n');
  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(app::ParseScript(kept, &commands, &error)) << error;
  EXPECT_GT(commands.size(), 2u);
  // The header is made of comments and yields no commands, so anything but a tap or a wait would
  // come from a damaged line.
  for (const ScriptCommand& command : commands) {
    EXPECT_TRUE(command.op == ScriptOp::kTap || command.op == ScriptOp::kWait);
  }
}

TEST(ShellQuoted, EveryPathComesBackFromTheShellAsItWas) {
  for (const std::string word : {"Data.pkg", "/tmp/a-b_c.txt", "with space.pkg", "it's.txt",
                                 "$HOME", "a;rm -rf x", "*", "back\\slash", "tab\there", ""}) {
    const std::string quoted = app::ShellQuoted(word);
    EXPECT_EQ(ThroughShell(quoted), word) << quoted;
  }
  EXPECT_EQ(app::ShellQuoted("Data.pkg"), "Data.pkg") << "a plain path stays as it is";
}

TEST_F(RecorderTest, TheHeaderQuotesItsPathsAndRefusesANewline) {
  const std::string spaced = path + " my game.txt";
  {
    Recorder recorder;
    ASSERT_EQ(recorder.Open(spaced, 5, 1, "it's here.pkg"), "");
  }
  const std::string header = ReadFile(spaced);
  std::filesystem::remove(spaced);
  // A single quote cannot appear inside single quotes, so the quoted word is closed, an escaped
  // quote added and the word reopened: it's becomes 'it'\''s'.
  EXPECT_NE(
      header.find("#   korvane --headless --start-tick 5 --data 'it'\\''s here.pkg' --script '" +
                  spaced + "'\n"),
      std::string::npos)
      << header;

  // A newline would end the header's comment line and leave "close" to be read as a command. Each
  // pair puts it in one argument only, so both checks are exercised.
  for (const auto& [file, data] :
       {std::pair{path + "\nclose", std::string()}, std::pair{path, std::string("a\nclose")}}) {
    Recorder recorder;
    EXPECT_NE(recorder.Open(file, 0, 1, data).find("holds a newline"), std::string::npos);
    EXPECT_FALSE(recorder.IsOpen());
    // In the second pair the script's own path is fine and only the data path is bad, so this also
    // shows that a refusal leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

}  // namespace
