// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <sstream>
#include <utility>

#include "package/package.h"
#include "platform/printable.h"

namespace app {
namespace {

// Turns the program's arguments into a CommandLine and builds the help, both from the same two
// option tables, so that an entry added to a table is parsed and listed alike. ParseCommandLine
// finds the Option for each argument and lets its apply store the value in a local CommandLine.
// Rules between options are checked after the last argument, and the caller's copy is written once
// they hold. InputFiles and OutputFiles then name the files of a parsed CommandLine, while
// HelpText walks the tables once for each Mode, the run an option belongs to.
enum class Mode { kBoth, kWindowed, kHeadless };

// The value text also steers the parser: nullptr takes no value, a leading '[' makes it optional,
// and anything else makes it required. The same text is what an error says was expected, unless
// apply puts a better wording in its last argument.
struct Option {
  const char* name;
  const char* shortName;  // or nullptr
  const char* value;      // the value's placeholder, or nullptr for a flag
  Mode mode;
  const char* help;
  // Stores the value; false when it is not a good one (the message names what is wanted).
  std::function<bool(CommandLine&, const std::string&, std::string*)> apply;
};

// Accepts the text only when the digits run to its end: "12x" stops at the x and fails, as do a
// sign, a leading space, an empty text and a number too big for 64 bits. *value may have been
// written even when the answer is false, as for 17 with a range of 1 to 16.
bool ParseNumber(const std::string& text, uint64_t low, uint64_t high, uint64_t* value) {
  const char* end = text.data() + text.size();
  auto [at, failure] = std::from_chars(text.data(), end, *value);
  return failure == std::errc() && at == end && !text.empty() && *value >= low && *value <= high;
}

// Makes an apply that stores the value in the given member. An empty value, as in "--data=", is
// refused, so an empty field in the result can stand for an option that was not given.
auto Text(std::string CommandLine::*field) {
  return [field](CommandLine& c, const std::string& v, std::string*) {
    c.*field = v;
    return !v.empty();
  };
}

// The value is ignored because ParseCommandLine has already refused one for an option without a
// placeholder.
auto Flag(bool CommandLine::*field) {
  return [field](CommandLine& c, const std::string&, std::string*) {
    c.*field = true;
    return true;
  };
}

// The bounds are captured by value, as the lambda outlives this call. They serve both the test and
// the message, so the two cannot drift apart.
auto Number(uint32_t CommandLine::*field, uint64_t low, uint64_t high) {
  return [=](CommandLine& c, const std::string& v, std::string* wanted) {
    uint64_t n = 0;
    if (!ParseNumber(v, low, high, &n)) {
      *wanted = "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
      return false;
    }
    // The narrowing loses nothing as long as high is at most UINT32_MAX, which a new entry in the
    // table must keep to.
    c.*field = static_cast<uint32_t>(n);
    return true;
  };
}

// Every option, in the order --help lists them.
const std::vector<Option> kOptions = {
    {"--help", "-h", nullptr, Mode::kBoth, "show this help and exit", Flag(&CommandLine::help)},
    {"--version", "-V", nullptr, Mode::kBoth, "show the version and exit",
     Flag(&CommandLine::version)},
    {"--headless", nullptr, nullptr, Mode::kBoth,
     "run on virtual time with no window and no sound, driven by a script",
     Flag(&CommandLine::headless)},
    {"--data", nullptr, "FILE", Mode::kBoth,
     "the data package (default: Data.pkg beside korvane, then in the game's data folder)",
     Text(&CommandLine::dataFile)},
    {"--settings", nullptr, "DIR", Mode::kBoth,
     "root of the settings store (default: ${XDG_CONFIG_HOME:-$HOME/.config}/korvane/registry)",
     Text(&CommandLine::settingsDir)},
    {"--trace", nullptr, "FILE", Mode::kBoth,
     "write the game's events (moves, outcomes, screens, sounds) as JSON lines",
     Text(&CommandLine::traceFile)},
    {"--reset-progress", nullptr, nullptr, Mode::kBoth,
     "remove the stored level, locking Medium and Hard again, and exit",
     Flag(&CommandLine::resetProgress)},
    {"--scale", nullptr, "N", Mode::kWindowed,
     "window size as a multiple of 240 x 320, 1 to 16, at most the largest that fits the "
     "screen (default: the largest up to 4 that fits)",
     Number(&CommandLine::scale, 1, 16)},
    {"--fullscreen", nullptr, nullptr, Mode::kWindowed,
     "start full screen (Alt+Enter or F11 toggles it)", Flag(&CommandLine::fullscreen)},
    {"--record", nullptr, "FILE", Mode::kBoth,
     "write the session's pen, key and focus events as a headless script that replays it "
     "(headless: of an online match, the friend's moves with them, replayed without a relay)",
     Text(&CommandLine::recordFile)},
    {"--script", nullptr, "FILE|-", Mode::kHeadless,
     "the headless script, - for standard input (default: an empty script)",
     Text(&CommandLine::scriptFile)},
    {"--start-tick", nullptr, "T", Mode::kHeadless,
     "the virtual tick count at start, which fixes the game (default 0)",
     Number(&CommandLine::startTick, 0, UINT32_MAX)},
    {"--shots", nullptr, "DIR", Mode::kHeadless,
     "where the script's shot command writes its pictures (default: .)",
     Text(&CommandLine::shotsDir)},
    {"--audio-out", nullptr, "FILE.wav", Mode::kHeadless,
     "write everything the wave device played to a WAV file", Text(&CommandLine::audioOut)},
    {"--low-colour", nullptr, nullptr, Mode::kHeadless,
     "show the pictures dithered, as the game draws them for a display that shows few "
     "colours well",
     Flag(&CommandLine::lowColour)},
    {"--pixel-format", nullptr, "555|565", Mode::kHeadless,
     "the simulated display's pixel layout (default 565)",
     [](CommandLine& c, const std::string& v, std::string* wanted) {
       *wanted = "555 or 565";
       // Stored before the check, so a wrong text leaves false here; that does no harm, since a
       // failed apply makes the parser drop the whole local result.
       c.pixelFormat555 = v == "555";
       return v == "555" || v == "565";
     }},
    {"--timedemo", nullptr, nullptr, Mode::kHeadless,
     "run the script as fast as it goes and print what a frame step costs in real time",
     Flag(&CommandLine::timedemo)},
};

// The online match's options, listed after the others. A table of their own, on no heap, so
// that a game on one screen starts with its memory exactly as it always has.
const std::array<Option, 2> kOnlineOptions = {{
    {"--online", nullptr, "[CODE]", Mode::kBoth,
     "play a friend through the relay: join the room CODE, or without it make a room and "
     "print its code on standard error as 'korvane: room CODE'; the window's title tells "
     "where the match stands",
     [](CommandLine& c, const std::string& v, std::string*) {
       // No check for empty: a bare --online leaves the code empty, which asks for a new room
       // rather than being an error.
       c.online = true;
       c.onlineCode = v;
       return true;
     }},
    {"--relay", nullptr, "URL", Mode::kBoth,
     "the relay of --online, ws://HOST:PORT or wss://HOST:PORT (at /relay); given again, "
     "another relay of the same rooms, tried when the connection is lost (the window's "
     "default: $KORVANE_RELAY, else ws://127.0.0.1:8480, where korvane-relay listens)",
     [](CommandLine& c, const std::string& v, std::string* wanted) {
       *wanted = "ws://HOST:PORT or wss://HOST:PORT";
       // Only the scheme is compared, in lower case; host and port are not looked at here.
       if (!(v.starts_with("ws://") || v.starts_with("wss://"))) return false;
       // Appended, where the other options overwrite: two --relay options leave two entries, in
       // the order given.
       c.relays.push_back(v);
       return true;
     }}
}};

// Calls f with every option, in the order --help lists them.
template <typename F>
void ForEachOption(F&& f) {
  for (const Option& option : kOptions) f(option);
  for (const Option& option : kOnlineOptions) f(option);
}

// The walk cannot stop early, so a later match would replace an earlier one; names and short names
// must therefore stay unique across both tables. The pointer is to a table entry and stays valid
// while the program runs.
const Option* FindOption(const std::string& name) {
  const Option* found = nullptr;
  ForEachOption([&](const Option& option) {
    if (name == option.name || (option.shortName != nullptr && name == option.shortName)) {
      found = &option;
    }
  });
  return found;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* commandLine,
                      std::string* error) {
  // Everything is gathered here first, so that a failure at any argument leaves the caller's
  // CommandLine untouched.
  CommandLine parsed;
  // Kept for the mode rules after the loop: --headless may come after the options that need it, as
  // in "--script s.txt --headless".
  std::vector<const Option*> seen;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const size_t equals = arg.find('=');
    // Without an '=' the position is npos and substr gives the whole argument; "--scale=3" gives
    // "--scale".
    const std::string name = arg.substr(0, equals);
    // A korvane://join/CODE link, as the desktop hands it over: the room to join.
    if (constexpr std::string_view kJoinLink = "korvane://join/"; arg.starts_with(kJoinLink)) {
      parsed.online = true;
      parsed.onlineCode = arg.substr(kJoinLink.size());
      while (!parsed.onlineCode.empty() && parsed.onlineCode.back() == '/')
        parsed.onlineCode.pop_back();
      continue;
    }
    // An argument without a leading dash is never looked up, as no option takes free-standing
    // words; the message below tells the two cases apart.
    const Option* option = arg.starts_with("-") ? FindOption(name) : nullptr;
    if (option == nullptr) {
      *error = arg.starts_with("-") ? "unknown option " + platform::Echoed(name)
                                    : "unexpected argument " + platform::Echoed(arg);
      return false;
    }
    std::string value;
    if (option->value == nullptr) {
      if (equals != std::string::npos) {
        *error = name + " takes no value";
        return false;
      }
    } else if (equals != std::string::npos) {
      // Split at the first '=' only, so "--data=a=b.pkg" names a=b.pkg. This form is also how an
      // optional value can begin with a dash.
      value = arg.substr(equals + 1);
    } else if (option->value[0] == '[') {
      // An optional value is the next argument unless that is an option.
      if (i + 1 < args.size() && !args[i + 1].starts_with("-")) value = args[++i];
    } else if (i + 1 < args.size()) {
      // A required value is taken whatever it starts with, which "--script -" depends on. It also
      // means that "--trace --headless" names a file called --headless.
      value = args[++i];
    } else {
      *error = name + " needs " + option->value;
      return false;
    }
    // Starts as the placeholder, so an apply that sets no wording of its own, such as Text's,
    // still yields "expected FILE".
    std::string wanted = option->value == nullptr ? "" : option->value;
    if (!option->apply(parsed, value, &wanted)) {
      *error = "bad value '" + platform::Echoed(value) + "' for " + name + ": expected " + wanted;
      return false;
    }
    seen.push_back(option);
  }
  // Help and version are answered whatever they are combined with, so the rules between options
  // are skipped for them. Unknown options and bad values have already failed in the loop.
  if (!parsed.help && !parsed.version) {
    // Goes in the order typed, so the message names the first option that does not fit the mode.
    for (const Option* option : seen) {
      if (option->mode == Mode::kHeadless && !parsed.headless) {
        *error = std::string(option->name) + " works only with --headless";
        return false;
      }
      if (option->mode == Mode::kWindowed && parsed.headless) {
        *error = std::string(option->name) + " does not work with --headless";
        return false;
      }
    }
    // The table's Mode cannot express this: --record is kBoth there because a headless run may use
    // it, but only for an online match.
    if (parsed.headless && !parsed.recordFile.empty() && !parsed.online) {
      *error = "--record works with --headless only with --online";
      return false;
    }
    // Asked of the headless run alone, as the window has a default relay.
    if (parsed.headless && parsed.online && parsed.relays.empty()) {
      *error = "--online needs --relay URL";
      return false;
    }
    if (!parsed.online && !parsed.relays.empty()) {
      *error = "--relay works only with --online";
      return false;
    }
  }
  *commandLine = parsed;
  return true;
}

std::vector<platform::NamedFile> InputFiles(const CommandLine& commandLine) {
  std::vector<platform::NamedFile> files;
  if (commandLine.scriptFile == "-") {
    // The file standard input reads, when it reads one (`--script - < s.txt`).
    files.push_back({"standard input", "-", 0});
  } else if (!commandLine.scriptFile.empty()) {
    files.push_back({"--script", commandLine.scriptFile});
  }
  // Listed even when --data is absent, so that an output aimed at the default package is compared
  // with it too. The label changes because a message should not name an option nobody typed.
  files.push_back({commandLine.dataFile.empty() ? "the data package" : "--data",
                   commandLine.dataFile.empty() ? PackagePath() : commandLine.dataFile});
  return files;
}

// Covers the options that name one file each; --shots names a directory and is not among them.
std::vector<platform::NamedFile> OutputFiles(const CommandLine& commandLine) {
  std::vector<platform::NamedFile> files;
  if (!commandLine.traceFile.empty()) files.push_back({"--trace", commandLine.traceFile});
  if (!commandLine.recordFile.empty()) files.push_back({"--record", commandLine.recordFile});
  if (!commandLine.audioOut.empty()) files.push_back({"--audio-out", commandLine.audioOut});
  return files;
}

namespace {

constexpr size_t kHelpWidth = 80;
constexpr size_t kHelpColumn = 28;  // where the descriptions start

// What the keys of the window do, as the help lists them.
constexpr std::pair<const char*, const char*> kWindowKeys[] = {
    {"1 to 9, keypad 1 to 9", "a tap on the cell laid out as on the keypad (7 8 9 the top row)"},
    {"Arrow keys", "move the focus over the choices or the cells; drawn until the next click"},
    {"Enter, Space", "tap the focused cell or choice (the focus starts on Start)"},
    {"Escape", "the back button of the game screen"},
    {"M", "sound off and on again"},
    {"Alt+Enter, F11", "full screen and back"},
    {"F12", "save a picture of the game in the pictures folder"},
    {"Ctrl+Q", "close the game"},
};

// What a game controller's buttons do, as the help lists them.
constexpr std::pair<const char*, const char*> kPadButtons[] = {
    {"D-pad, left stick", "move the focus, as the arrow keys do"},
    {"A", "tap the focused cell or choice, as Enter does"},
    {"B", "the back button of the game screen"},
    {"Start", "the Start button of the selection screen"},
};

// One entry of the help: the left column, then the words filled to the width, every line
// from the description column on. A left column too wide for it has a line of its own.
std::string HelpEntry(const std::string& left, const std::string& words) {
  // Begins with one empty line, so that an entry with no words still prints its left column.
  std::vector<std::string> lines(1);
  std::istringstream in(words);
  for (std::string word; in >> word;) {
    // The 1 is the space before the word. After 45 characters a word of 6 still fits (28 + 45 + 1
    // + 6 = 80) and one of 7 starts a new line. The test for an empty line keeps a word too long
    // for the column from leaving a blank line above it; such a word is not broken.
    if (!lines.back().empty() && kHelpColumn + lines.back().size() + 1 + word.size() > kHelpWidth) {
      lines.emplace_back();
    }
    lines.back() += (lines.back().empty() ? "" : " ") + word;
  }
  std::string text;
  std::string first = left;
  // Two spaces must remain before the description, so 26 characters still share its line.
  // "--pixel-format 555|565" with its indent of 6 comes to 28 and gets a line to itself.
  if (first.size() + 2 > kHelpColumn) {
    text = first + "\n";
    first.clear();
  }
  for (const std::string& line : lines) {
    // Pads the left column on the first line and, since it is cleared after each line, gives 28
    // spaces on those that follow.
    first.resize(kHelpColumn, ' ');
    text += first + line + "\n";
    first.clear();
  }
  return text;
}

}  // namespace

std::string HelpText(const HelpFacts& facts) {
  std::string text =
      "Usage: korvane [OPTION]...             play noughts and crosses in a window\n"
      "       korvane --headless [OPTION]...  play a script on virtual time\n";
  // The order of the groups in the help. A new Mode needs a row here, or its options would be
  // parsed but not listed.
  const std::pair<Mode, const char*> groups[] = {
      {Mode::kBoth, "Options"}, {Mode::kWindowed, "In the window"}, {Mode::kHeadless, "Headless"}};
  for (const auto& group : groups) {
    const Mode mode = group.first;
    text += std::string("\n") + group.second + ":\n";
    ForEachOption([&](const Option& option) {
      if (option.mode != mode) return;
      // "  -h, " and the six spaces are equally wide, which lines up the long names; this relies
      // on short names being a dash and one letter.
      std::string left = option.shortName != nullptr
                             ? std::string("  ") + option.shortName + ", " + option.name
                             : std::string("      ") + option.name;
      if (option.value != nullptr) left += std::string(" ") + option.value;
      // Compared as std::string, since two const char* would compare addresses. The description
      // comes from facts because the default root differs between systems.
      const bool settings = std::string(option.name) == "--settings";
      text += HelpEntry(left, settings ? facts.settingsHelp : option.help);
    });
  }
  text += "\nKeys in the window:\n";
  for (const auto& [keys, what] : kWindowKeys) text += HelpEntry(std::string("  ") + keys, what);
  if (facts.windowPads) {
    text += "\nGame controllers in the window:\n";
    for (const auto& [button, what] : kPadButtons) {
      text += HelpEntry(std::string("  ") + button, what);
    }
  }
  // Wrapped by hand, as it does not pass through HelpEntry; an edit has to keep each line within
  // 80 columns itself.
  text +=
      "\nA headless script presses them with key NAME (key up, key enter, ...) and\n"
      "pad BUTTON (pad up, pad down, pad left, pad right, pad a, pad b, pad start);\n"
      "--record writes them so.\n";
  text +=
      "\nReport a fault to <korvane@orrinworks.invalid> with what korvane -V prints, what\n"
      "happened, and the file of korvane --record FILE for the session if you have it.\n";
  return text;
}

}  // namespace app
