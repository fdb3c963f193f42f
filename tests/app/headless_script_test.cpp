// SPDX-License-Identifier: MIT
#include "app/headless_script.h"

#include <gtest/gtest.h>

#include "platform/window.h"

namespace {

using app::ParseScript;
using app::ScriptCommand;
using app::ScriptOp;

// Checks how the text of a script becomes a list of commands and how a bad line is refused. Each
// test hands ParseScript a string of its own; the good ones look into the fields of the commands,
// and the table of bad lines checks how the error begins, with the line's number. The last test
// closes the circle by writing the commands with FormatCommand and comparing that with the text
// they came from. A command carries the number of its line in the text, which is not its place in
// the list.
TEST(HeadlessScript, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
  const std::string text =
      "# a whole match\n"
      "\n"
      "wait 5000   # the logos\n"
      "tap 120 160\n"
      "  down 0 0\n"
      "move 239 319\n"
      "up 1 2\r\n"
      "focus-lost\n"
      "focus-gained\n"
      "shot selection-1\n"
      "state\n"
      "close";
  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(ParseScript(text, &commands, &error)) << error;
  // Twelve lines give ten commands, since the comment and the blank line give none.
  ASSERT_EQ(commands.size(), 10u);
  EXPECT_EQ(commands[0].op, ScriptOp::kWait);
  EXPECT_EQ(commands[0].ms, 5000u);
  EXPECT_EQ(commands[0].line, 3);
  EXPECT_EQ(commands[1].op, ScriptOp::kTap);
  EXPECT_EQ(commands[1].x, 120);
  EXPECT_EQ(commands[1].y, 160);
  EXPECT_EQ(commands[2].op, ScriptOp::kDown);
  EXPECT_EQ(commands[3].op, ScriptOp::kMove);
  EXPECT_EQ(commands[3].x, 239);
  EXPECT_EQ(commands[3].y, 319);
  EXPECT_EQ(commands[4].op, ScriptOp::kUp);
  // This line ends in \r\n, so the carriage return must not become part of the number.
  EXPECT_EQ(commands[4].y, 2);
  EXPECT_EQ(commands[5].op, ScriptOp::kFocusLost);
  EXPECT_EQ(commands[6].op, ScriptOp::kFocusGained);
  EXPECT_EQ(commands[7].op, ScriptOp::kShot);
  EXPECT_EQ(commands[7].name, "selection-1");
  EXPECT_EQ(commands[8].op, ScriptOp::kState);
  EXPECT_EQ(commands[9].op, ScriptOp::kClose);
  EXPECT_EQ(commands[9].line, 12);
}

TEST(HeadlessScript, ALeadingByteOrderMarkIsSkipped) {
  std::vector<ScriptCommand> commands;
  std::string error;
  // The hex escape ends only because 'w' is not a hex digit. A command beginning with a to f, such
  // as close, would need the string split after \xBF.
  ASSERT_TRUE(ParseScript("\xEF\xBB\xBFwait 5\nclose\n", &commands, &error)) << error;
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].op, ScriptOp::kWait);
  EXPECT_EQ(commands[0].line, 1);
}

TEST(HeadlessScript, AnEmptyScriptHasNoCommands) {
  // Begins with one command in the list, to show that parsing empties what was there before.
  std::vector<ScriptCommand> commands{ScriptCommand{}};
  std::string error;
  EXPECT_TRUE(ParseScript("", &commands, &error));
  EXPECT_TRUE(commands.empty());
}

// The message is the beginning of the error; what follows it is left open.
struct BadLine {
  std::string text;
  std::string message;
};

TEST(HeadlessScript, TheFirstLineItCannotReadIsNamedWithItsNumber) {
  const BadLine cases[] = {
      {"wait 10\njump 1 2\n", "script:2: unknown command 'jump'"},
      {"Wait 10\n", "script:1: unknown command 'Wait'"},
      {"\n\nwait ten\n", "script:3: 'ten' is not a number"},
      {"wait -5\n", "script:1: '-5' is not a number"},
      {"wait 4294967296\n", "script:1: '4294967296' is not a number"},
      {"wait\n", "script:1: missing argument, expected wait MS"},
      {"tap 10\n", "script:1: missing argument, expected tap X Y"},
      {"state now\n", "script:1: too many arguments, expected state"},
      {"down 10 20 30\n", "script:1: too many arguments"},
      // A press is on the picture; a move or a release may be one pixel beyond it.
      {"down 240 0\n", "script:1: '240' is not an x from 0 to 239"},
      {"tap -1 5\n", "script:1: '-1' is not an x from 0 to 239"},
      {"down 0 320\n", "script:1: '320' is not a y from 0 to 319"},
      {"move 241 0\n", "script:1: '241' is not an x from -1 to 240"},
      {"up 0 321\n", "script:1: '321' is not a y from -1 to 320"},
      {"move -2 0\n", "script:1: '-2' is not an x from -1 to 240"},
      {"up 65535 0\n", "script:1: '65535' is not an x from -1 to 240"},
      {"tap 1.5 2\n", "script:1: '1.5' is not an x"},
      {"shot\n", "script:1: missing argument, expected shot NAME"},
      {"shot ../up\n", "script:1: a shot's name has no '/'"},
      {"key\n", "script:1: missing argument, expected key NAME"},
      {"key f11\n", "script:1: no key is named 'f11'"},  // the window's own, not the game's
      {"key M\n", "script:1: no key is named 'M'"},
      {"key 0\n", "script:1: no key is named '0'"},
      {"pad\n", "script:1: missing argument, expected pad BUTTON"},
      {"pad x\n", "script:1: no pad button is named 'x'"},
      {"pad A\n", "script:1: no pad button is named 'A'"},
      {"pad enter\n", "script:1: no pad button is named 'enter'"},  // a key, not a button
      {"pad a b\n", "script:1: too many arguments, expected pad BUTTON"},
      {"online 3\n", "script:1: '3' is not a seat, 1 or 2"},
      {"online 0\n", "script:1: '0' is not a seat, 1 or 2"},
      {"friend-move 9\n", "script:1: '9' is not a cell from 0 to 8"},
      {"wait-friend 5\n", "script:1: too many arguments, expected wait-friend"},
      {"state\nclose\nwait 1 # fine\nfocus-lost x\nnonsense\n", "script:4: too many arguments"},
      // A byte-order mark is taken only where editors write it; anywhere else it is shown.
      {"wait 1\n\xEF\xBB\xBFwait 1\n", "script:2: unknown command '\\uFEFFwait'"},
      {"\xEF\xBB\xBF\xEF\xBB\xBFwait 1\n", "script:1: unknown command '\\uFEFFwait'"},
      {"wa\u200Bit 1\n", "script:1: unknown command 'wa\\u200Bit'"},
  };
  for (const auto& c : cases) {
    std::vector<ScriptCommand> commands;
    std::string error;
    EXPECT_FALSE(ParseScript(c.text, &commands, &error)) << c.text;
    // Only the start is compared, so a case may leave out the end of a long message, as "'1.5' is
    // not an x" does with the range.
    EXPECT_TRUE(error.starts_with(c.message)) << error;
  }
}

TEST(HeadlessScript, BackIsTheEscapeKey) {
  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(ParseScript("back\n", &commands, &error)) << error;
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].op, ScriptOp::kBack);
  // The same word with an argument is refused, so back stands alone on its line.
  EXPECT_FALSE(ParseScript("back 1\n", &commands, &error));
  EXPECT_NE(error.find("too many arguments"), std::string::npos) << error;
}

TEST(HeadlessScript, EveryCommandIsWrittenAsALineThatReadsBackTheSame) {
  // Must be written just as FormatCommand writes it, with single spaces and no comments, because
  // the comparison at the end is exact. A new command belongs here too, and the count below grows
  // with it.
  const std::string text =
      "wait 4294967295\ndown 0 319\nmove 239 0\nup 12 34\nmove -1 320\nup 240 -1\n"
      "tap 120 160\nfocus-lost\n"
      "focus-gained\nshot end-1\nstate\nclose\nback\nkey kp7\nkey ctrl+q\nkey up\nkey right\n"
      "pad up\npad down\npad left\npad right\npad a\npad b\npad start\n"
      "wait-friend\nonline 2\nfriend-join\nfriend-move 8\nfriend-next\nfriend-leave\n";
  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(ParseScript(text, &commands, &error)) << error;
  ASSERT_EQ(commands.size(), 30u);
  // The fifth command is "move -1 320", one pixel beyond the picture at the left and at the
  // bottom; such values must survive the way there and back.
  EXPECT_EQ(commands[4].x, platform::kBeforeFrame);
  EXPECT_EQ(commands[4].y, platform::kFrameHeight);
  std::string written;
  // FormatCommand gives a line without its end, so the newline is added here.
  for (const ScriptCommand& command : commands) written += app::FormatCommand(command) + "\n";
  EXPECT_EQ(written, text);
}

}  // namespace
