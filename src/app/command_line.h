// SPDX-License-Identifier: MIT
#pragma once
// The command line of both modes: the windowed game and the headless run on virtual time.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/same_file.h"

namespace app {

constexpr const char* kVersionText = "korvane 1.0.0";

struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  // Both modes.
  std::string dataFile;     // empty: "Data.pkg" beside the program
  std::string settingsDir;  // empty: the default settings root
  std::string traceFile;
  bool resetProgress = false;
  // Windowed.
  uint32_t scale = 0;  // 0: the largest that fits the screen, at most 4
  bool fullscreen = false;
  std::string recordFile;
  // Headless.
  std::string scriptFile;  // "-" for standard input; empty for no script
  uint32_t startTick = 0;
  std::string shotsDir = ".";
  std::string audioOut;
  bool lowColour = false;
  bool pixelFormat555 = false;
  bool timedemo = false;
  // An online match (headless): the room to join, or none to make one, and the relays.
  bool online = false;
  std::string onlineCode;
  std::vector<std::string> relays;
};

// Reads the arguments after the program name. False with a one-line message for an unknown
// option, a missing or bad value, or an option of the other mode.
[[nodiscard]] bool ParseCommandLine(const std::vector<std::string>& args, CommandLine* commandLine,
                                    std::string* error);

// The files the options name that the program reads (the script, the data package) and those
// it writes (--trace, --record, --audio-out), each with its option, for the same-file rule.
std::vector<platform::NamedFile> InputFiles(const CommandLine& commandLine);
std::vector<platform::NamedFile> OutputFiles(const CommandLine& commandLine);

// What the help says that differs from system to system.
struct HelpFacts {
  // What --settings names (platform::SettingsRootHelp()).
  std::string settingsHelp =
      "root of the settings store (default: "
      "${XDG_CONFIG_HOME:-$HOME/.config}/korvane/registry)";
  bool windowPads = true;  // the window answers to game controllers
};

// The usage, every option that works, and the keys of the window, within 80 columns.
std::string HelpText(const HelpFacts& facts = {});

}  // namespace app
