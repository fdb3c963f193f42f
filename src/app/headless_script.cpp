// SPDX-License-Identifier: MIT
#include "app/headless_script.h"

#include <charconv>
#include <sstream>

#include "app/game_keys.h"
#include "platform/display.h"
#include "platform/printable.h"
#include "platform/window.h"

namespace app {
namespace {

// Turns script text into ScriptCommand values and back again. ParseScript cuts the text into lines
// and words, and Read looks the first word up in kCommands, checks the argument count and stores
// the arguments. FormatCommand goes the other way through the same table, so a recorded command
// can be read again. Parsing stops at the first bad line, which its message names by number.
struct Syntax {
  const char* word;
  ScriptOp op;
  size_t argumentCount;
  const char* arguments;  // what follows the word, for messages
};

// Read indexes its words after checking only this count, so a row's count must cover each word its
// case uses. A new command with arguments needs a case in both Read and FormatCommand.
constexpr Syntax kCommands[] = {
    {"wait", ScriptOp::kWait, 1, " MS"},
    {"down", ScriptOp::kDown, 2, " X Y"},
    {"move", ScriptOp::kMove, 2, " X Y"},
    {"up", ScriptOp::kUp, 2, " X Y"},
    {"tap", ScriptOp::kTap, 2, " X Y"},
    {"focus-lost", ScriptOp::kFocusLost, 0, ""},
    {"focus-gained", ScriptOp::kFocusGained, 0, ""},
    {"shot", ScriptOp::kShot, 1, " NAME"},
    {"state", ScriptOp::kState, 0, ""},
    {"close", ScriptOp::kClose, 0, ""},
    {"back", ScriptOp::kBack, 0, ""},
    {"key", ScriptOp::kKey, 1, " NAME"},
    {"pad", ScriptOp::kPad, 1, " BUTTON"},
    {"wait-friend", ScriptOp::kWaitFriend, 0, ""},
    {"online", ScriptOp::kOnline, 1, " SEAT"},
    {"friend-join", ScriptOp::kFriendJoin, 0, ""},
    {"friend-move", ScriptOp::kFriendMove, 1, " CELL"},
    {"friend-next", ScriptOp::kFriendNext, 0, ""},
    {"friend-leave", ScriptOp::kFriendLeave, 0, ""},
};

// A word the script got wrong, as the message shows it: escaped, and cut so that a huge word
// cannot flood the terminal.
std::string Echo(const std::string& word) { return "'" + platform::Echoed(word) + "'"; }

// Takes plain decimal digits only: a sign, a trailing letter as in "12x", an empty word or a
// number too large for 64 bits fails. The bound high is itself allowed. On failure *value may
// still have been changed.
bool Number(const std::string& word, uint64_t high, uint64_t* value) {
  const char* end = word.data() + word.size();
  auto [at, failure] = std::from_chars(word.data(), end, *value);
  return !word.empty() && failure == std::errc() && at == end && *value <= high;
}

// A pen coordinate along a side of size pixels: 0 to size - 1 on the picture, and for a move
// or a release, which may leave it, also -1 and size (platform/window.h).
bool Coordinate(const std::string& word, int size, bool offPicture, uint16_t* value) {
  // "-1" is compared as text because Number accepts no sign, and it is stored as the marker
  // kBeforeFrame.
  uint64_t number = 0;
  if (offPicture && word == "-1") {
    *value = platform::kBeforeFrame;
  } else if (Number(word, static_cast<uint64_t>(offPicture ? size : size - 1), &number)) {
    *value = static_cast<uint16_t>(number);
  } else {
    return false;
  }
  return true;
}

// Must state the same bounds that Coordinate applies: for a side of 100, "-1 to 100" off the
// picture and "0 to 99" on it.
std::string CoordinateRange(int size, bool offPicture) {
  return offPicture ? "-1 to " + std::to_string(size) : "0 to " + std::to_string(size - 1);
}

// The reverse of Coordinate: the marker has to be written as -1, or the line would not read back.
std::string CoordinateText(uint16_t value) {
  return value == platform::kBeforeFrame ? "-1" : std::to_string(value);
}

// Checks one line's words against its command; an empty message when they are good.
std::string Read(const std::vector<std::string>& words, ScriptCommand* command) {
  // There must be at least one word; ParseScript skips empty lines before calling.
  const Syntax* syntax = nullptr;
  for (const Syntax& s : kCommands) {
    if (words[0] == s.word) syntax = &s;
  }
  if (syntax == nullptr) return "unknown command " + Echo(words[0]);
  command->op = syntax->op;
  // The command word itself is not counted. `tap 5` has one argument of two, giving "missing
  // argument, expected tap X Y".
  if (words.size() - 1 != syntax->argumentCount) {
    return std::string(words.size() - 1 < syntax->argumentCount ? "missing argument"
                                                                : "too many arguments") +
           ", expected " + syntax->word + syntax->arguments;
  }
  uint64_t a = 0;
  switch (syntax->op) {
    case ScriptOp::kWait:
      // The bound makes the narrowing to 32 bits lossless.
      if (!Number(words[1], UINT32_MAX, &a)) return Echo(words[1]) + " is not a number of ms";
      command->ms = static_cast<uint32_t>(a);
      break;
    case ScriptOp::kDown:
    case ScriptOp::kMove:
    case ScriptOp::kUp:
    case ScriptOp::kTap: {
      // A tap keeps to the picture like a press, since both its halves use the one point.
      const bool off = syntax->op == ScriptOp::kMove || syntax->op == ScriptOp::kUp;
      if (!Coordinate(words[1], platform::kFrameWidth, off, &command->x)) {
        return Echo(words[1]) + " is not an x from " + CoordinateRange(platform::kFrameWidth, off);
      }
      if (!Coordinate(words[2], platform::kFrameHeight, off, &command->y)) {
        return Echo(words[2]) + " is not a y from " + CoordinateRange(platform::kFrameHeight, off);
      }
      break;
    }
    case ScriptOp::kOnline:
      // Zero is refused because RunHeadless uses it for "no seat".
      if (!Number(words[1], 2, &a) || a == 0) return Echo(words[1]) + " is not a seat, 1 or 2";
      command->ms = static_cast<uint32_t>(a);
      break;
    case ScriptOp::kFriendMove:
      if (!Number(words[1], 8, &a)) return Echo(words[1]) + " is not a cell from 0 to 8";
      command->ms = static_cast<uint32_t>(a);
      break;
    case ScriptOp::kShot:
      // The name becomes a file in the shots folder, and a slash would point into another one.
      if (words[1].find('/') != std::string::npos) return "a shot's name has no '/'";
      command->name = words[1];
      break;
    case ScriptOp::kKey:
      // Checked while parsing, so a misspelt key is found before the game starts.
      if (!IsGameKey(words[1])) return "no key is named " + Echo(words[1]);
      command->name = words[1];
      break;
    case ScriptOp::kPad:
      if (!IsPadButton(words[1])) {
        return "no pad button is named " + Echo(words[1]) + " (up, down, left, right, a, b, start)";
      }
      command->name = words[1];
      break;
    default:
      break;
  }
  return "";
}

}  // namespace

// Has to write the fields in the order Read takes them: a friend-move with ms = 4 becomes
// "friend-move 4". An op without a row gives an empty string.
std::string FormatCommand(const ScriptCommand& command) {
  for (const Syntax& s : kCommands) {
    if (s.op != command.op) continue;
    std::string line = s.word;
    switch (command.op) {
      case ScriptOp::kWait:
        line.append(" ").append(std::to_string(command.ms));
        break;
      case ScriptOp::kDown:
      case ScriptOp::kMove:
      case ScriptOp::kUp:
      case ScriptOp::kTap:
        line.append(" ").append(CoordinateText(command.x));
        line.append(" ").append(CoordinateText(command.y));
        break;
      case ScriptOp::kShot:
      case ScriptOp::kKey:
      case ScriptOp::kPad:
        // A parsed name holds no space and no '#', so it comes back as one word.
        line += " " + command.name;
        break;
      case ScriptOp::kOnline:
      case ScriptOp::kFriendMove:
        line += " " + std::to_string(command.ms);
        break;
      default:
        break;
    }
    return line;
  }
  return "";
}

bool ParseScript(const std::string& text, std::vector<ScriptCommand>* commands,
                 std::string* error) {
  // After a failure the commands read before the bad line are still in the list.
  commands->clear();
  // Editors that save UTF-8 often begin the file with a byte-order mark; it is no word.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size())
                                                          : text);
  // Blank and comment lines count too, so the number matches what an editor shows.
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    // A NUL would cut the line short wherever it is passed on as a C string.
    if (line.find('\0') != std::string::npos) {
      *error = "script:" + std::to_string(lineNumber) + ": the line holds a NUL byte";
      return false;
    }
    // A '#' cuts the line even inside a word: `shot a#b` names the shot "a". Without one, npos
    // keeps the whole line.
    line = line.substr(0, line.find('#'));
    // Splitting on white space also drops indentation and the carriage return of a CRLF line.
    std::istringstream words(line);
    std::vector<std::string> split;
    for (std::string word; words >> word;) split.push_back(word);
    if (split.empty()) continue;
    ScriptCommand command;
    command.line = lineNumber;
    if (const std::string message = Read(split, &command); !message.empty()) {
      *error = "script:" + std::to_string(lineNumber) + ": " + message;
      return false;
    }
    commands->push_back(command);
  }
  return true;
}

}  // namespace app
