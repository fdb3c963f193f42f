// SPDX-License-Identifier: MIT
// What the program says when it cannot start: with no display to be had, one line of its own
// and nothing of SDL's or its libraries'; with a data package missing, damaged or without a
// picture, the line naming the file and what is wrong before the message box's own.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/game_package.h"
#include "support/run_korvane.h"

namespace {

using korvane_test::RunOptions;
using korvane_test::RunResult;
using korvane_test::Sandbox;

constexpr const char* kNoDisplay =
    "korvane: cannot open a display (is DISPLAY or WAYLAND_DISPLAY set? --headless runs without "
    "one)\n";
constexpr const char* kDataBox =
    "File I/O Error: Unable to find the data file.  Please re-install Korvane.\n";
constexpr const char* kGraphicsBox =
    "Unable to load graphics: Unable to load graphics required to play Korvane.  Please make "
    "sure you have at least 4MB of free Program memory.\n";

// Every variable that could lead SDL to a display, or to a driver of the user's choice.
const std::vector<std::string> kDisplayVariables = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET",
                                                    "SDL_VIDEODRIVER"};

enum class Mode { kWindow, kHeadless };

// A socket bound and closed, as a compositor that has gone leaves it: connecting is refused.
constexpr const char* kStaleSocket = "wayland-stale";

void BindStaleSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::copy(path.begin(), path.end(), address.sun_path);
  EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
}

// The package the run is given with --data, made in the sandbox, or the game's own.
enum class Package { kOwn, kMissing, kJunk, kCutShort, kWithoutAPicture };

// Makes the package at path and gives back what the game will say is wrong with it.
std::string MakePackage(Package kind, const std::string& path) {
  std::vector<pkg::PackageEntry> entries = korvane_test::GamePackageEntries();
  switch (kind) {
    case Package::kOwn:
    case Package::kMissing:
      return "no such file";
    case Package::kJunk:
      korvane_test::WriteText(path, "junk, and not a package at all");
      return "not a Korvane data package";
    case Package::kCutShort: {
      korvane_test::WritePackage(path, entries);
      std::string file = korvane_test::ReadText(path);
      file.pop_back();
      korvane_test::WriteText(path, file);
      return "damaged (entry " + std::to_string(entries.size()) + " \"" + entries.back().name +
             "\" runs past the end)";
    }
    case Package::kWithoutAPicture:
      korvane_test::WritePackage(path, korvane_test::Without(entries, "Start.png"));
      return "entry \"Start.png\" is missing";
  }
  return "";
}

TEST(StartUpMessages, SayWhatIsWrongAndNothingElse) {
  using Environment = std::map<std::string, std::string>;
  const Environment none;
  const Environment waylandZero = {{"WAYLAND_DISPLAY", "wayland-0"}};
  const Environment missingSocket = {{"WAYLAND_DISPLAY", "wayland-missing"}};
  const Environment missingPath = {{"WAYLAND_DISPLAY", "/nonexistent/wayland-0"}};
  const Environment stale = {{"WAYLAND_DISPLAY", kStaleSocket}};
  const Environment empty = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};
  const Environment dummy = {{"SDL_VIDEODRIVER", "dummy"}};
  const struct {
    const char* what;
    Mode mode;
    Environment environment;  // over the display variables, all unset
    const char* runtime;      // XDG_RUNTIME_DIR: nullptr unset, "" a valid folder, else as given
    Package package;
    const char* file;  // the package's file name in the sandbox
    const char* box;   // the message box's line after the package's; none: no display
  } cases[] = {
      {"no display variables", Mode::kWindow, none, "", Package::kOwn, "", nullptr},
      {"no runtime folder", Mode::kWindow, none, nullptr, Package::kOwn, "", nullptr},
      {"a runtime folder that is not a path", Mode::kWindow, none, "run", Package::kOwn, "",
       nullptr},
      {"a Wayland display with an invalid runtime folder", Mode::kWindow, waylandZero, "run",
       Package::kOwn, "", nullptr},
      {"a Wayland display whose socket is missing", Mode::kWindow, missingSocket, "", Package::kOwn,
       "", nullptr},
      {"a Wayland display path whose socket is missing", Mode::kWindow, missingPath, "",
       Package::kOwn, "", nullptr},
      {"a Wayland socket that nobody answers", Mode::kWindow, stale, "", Package::kOwn, "",
       nullptr},
      {"empty display variables", Mode::kWindow, empty, "", Package::kOwn, "", nullptr},
      {"the dummy driver, no package", Mode::kWindow, dummy, "", Package::kMissing, "none.pkg",
       kDataBox},
      {"the dummy driver, another file", Mode::kWindow, dummy, "", Package::kJunk, "junk.pkg",
       kDataBox},
      {"the dummy driver, a package cut short", Mode::kWindow, dummy, "", Package::kCutShort,
       "cut.pkg", kDataBox},
      {"the dummy driver, a package without a picture", Mode::kWindow, dummy, "",
       Package::kWithoutAPicture, "bare.pkg", kGraphicsBox},
      {"headless, a package without a picture at a path with a tab", Mode::kHeadless, none, "",
       Package::kWithoutAPicture, "bare\t.pkg", kGraphicsBox},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox sandbox;
    RunOptions options;
    options.timeout = std::chrono::seconds(90);
    options.unset = kDisplayVariables;
    options.environment = c.environment;
    options.environment["SDL_AUDIODRIVER"] = "dummy";
    if (c.runtime == nullptr) {
      options.unset.push_back("XDG_RUNTIME_DIR");
    } else if (*c.runtime == '\0') {
      const std::string runtime = sandbox.Root() + "/run";
      ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
      options.environment["XDG_RUNTIME_DIR"] = runtime;
      if (c.environment == stale) BindStaleSocket(runtime + "/" + kStaleSocket);
    } else {
      options.environment["XDG_RUNTIME_DIR"] = c.runtime;
    }
    const std::string path = sandbox.Root() + "/" + c.file;
    const std::string reason = MakePackage(c.package, path);
    std::vector<std::string> args;
    if (c.package != Package::kOwn) args = {"--data", path};

    RunResult run;
    if (c.mode == Mode::kHeadless) {
      // Past the logos, to where the pictures are loaded.
      run = sandbox.Run("wait 10000\n", args, options);
    } else {
      args.insert(args.end(), {"--settings", sandbox.SettingsDir()});
      run = korvane_test::RunProgram(args, options);
    }
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, 1);
    if (c.box == nullptr) {
      EXPECT_EQ(run.stderrText, kNoDisplay);
    } else {
      std::string shown = path;
      if (const size_t tab = shown.find('\t'); tab != std::string::npos) {
        shown.replace(tab, 1, "\\x09");
      }
      EXPECT_EQ(run.stderrText, "korvane: " + shown + ": " + reason + "\n" + c.box);
    }
  }
}

}  // namespace
