// SPDX-License-Identifier: MIT
#include "app/shell.h"

#include <cstdio>
#include <string>

#include "app/online_seam.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "audio/static_audio.h"
#include "game/match_state.h"
#include "game/shell_calls.h"
#include "package/program_package.h"
#include "platform/display.h"
#include "platform/printable.h"
#include "platform/settings_store.h"
#include "platform/stored_level.h"
#include "render/render_context.h"
#include "screens/game_screen.h"

namespace app {

ShellState shellState;

namespace {

constexpr uint32_t kDisplayBitsPerPixel = 16;
constexpr uint32_t kDisplayWidth = platform::kFrameWidth;
constexpr uint32_t kDisplayHeight = platform::kFrameHeight;
constexpr const char* kWrongDisplayCaption = "Wrong Display Format";
constexpr const char* kWrongDepthText = "A 16-bit color display is required to play Korvane!";
constexpr const char* kWrongSizeText = "A 240 x 320 portrait display is required to play Korvane!";

// The game is drawn for one screen only: 16 bits a pixel, 240 x 320.
bool RefuseDisplay(const char* text, const platform::DisplayProperties& properties) {
  // The line before the box, which waits for its OK.
  ReportFailure("the display is " + std::to_string(properties.width) + " x " +
                std::to_string(properties.height) + " at " +
                std::to_string(properties.bitsPerPixel) +
                " bits a pixel; the game needs 240 x 320 at 16");
  platform::GetWindow().MessageBox(kWrongDisplayCaption, text);
  platform::GetDisplay().Close();
  return false;
}

bool Fail(const std::string& line) {
  ReportFailure(line);
  return false;
}

bool StartUpUnlessRunning() { return shellState.running || RunStartUpBlock(); }
// A stored level that cannot be read is kept and the game plays on; the player hears of it
// once a run, not at every new match.
uint32_t ReadLevel(uint32_t* level) {
  const uint32_t result = ReadSetting(kCurrentLevel, level);
  if (platform::KindOfLevelRead(result) == platform::LevelRead::kUnreadable &&
      shellState.levelFaultTold == 0) {
    shellState.levelFaultTold = 1;
    std::fprintf(stderr, "korvane: %s: %s; it is kept, and this run plays on with its own level\n",
                 platform::PrintablePath(SettingLocation(kCurrentLevel)).c_str(),
                 SettingsFaultText(result).c_str());
  }
  return result;
}
// A level reached that cannot be stored stays open while the game runs; the player hears once
// that the next game will not find it. Level 1, which a missing value stands for, is no loss.
uint32_t WriteLevel(uint32_t level) {
  const uint32_t result = RaiseSetting(kCurrentLevel, level);
  if (result != platform::kSettingsOk && level > 1 && shellState.levelFaultTold == 0) {
    shellState.levelFaultTold = 1;
    std::fprintf(stderr,
                 "korvane: %s: level %u cannot be kept: %s; it stays open while this game runs\n",
                 platform::PrintablePath(SettingLocation(kCurrentLevel)).c_str(),
                 static_cast<unsigned>(level), SettingsFaultText(result).c_str());
  }
  return result;
}

}  // namespace

namespace {

// An online match never reads or writes the stored level: the level is this run's own.
uint32_t OnlineReadLevel(uint32_t* level) {
  *level = static_cast<uint32_t>(game::matchState.unlockedLevel);
  return 0;
}
uint32_t OnlineWriteLevel(uint32_t) { return 0; }

}  // namespace

void InstallShellCalls() {
  game::shellCalls = {StartUpUnlessRunning, CloseApplication, ReadLevel, WriteLevel};
  if (onlineSeam != nullptr) {
    game::shellCalls.readLevel = OnlineReadLevel;
    game::shellCalls.writeLevel = OnlineWriteLevel;
  }
}

void RegisterWindowClass(const char* className) {
  // The desktop window system needs no class; the name is what a second copy looks for, and
  // the platform's one-copy rule stands for that search.
  (void)className;
}

bool InitInstance(int showCommand) {
  (void)showCommand;  // the window always fills the screen
  InstallShellCalls();
  screens::InstallScreenCalls();
  platform::Window& window = platform::GetWindow();
  if (window.BringRunningCopyToFront()) return false;
  RegisterWindowClass(kWindowClass);
  shellState.windowHandle = window.Create(kWindowTitle, WindowProc);
  if (shellState.windowHandle == nullptr) return Fail("");  // the window has said why
  platform::Display& display = platform::GetDisplay();
  if (!display.Open()) return Fail("cannot open the display");
  render::keptDisplayProperties = display.Properties();
  const platform::DisplayProperties& properties = render::keptDisplayProperties;
  if (properties.bitsPerPixel != kDisplayBitsPerPixel) {
    return RefuseDisplay(kWrongDepthText, properties);
  }
  if (properties.width != kDisplayWidth || properties.height != kDisplayHeight) {
    return RefuseDisplay(kWrongSizeText, properties);
  }
  if (game::NewMatch()) shellState.displayReady = 1;
  return true;
}

void CloseApplication() {
  platform::Window& window = platform::GetWindow();
  window.Send(platform::kMsgActivate, 0, reinterpret_cast<intptr_t>(shellState.windowHandle));
  window.Send(platform::kMsgClose, 0, 0);
}

void ReportFailure(const std::string& line) {
  // The message box gives the game's own advice; a script, a launcher or a player who passed
  // --data needs the file and the reason.
  if (!line.empty()) std::fprintf(stderr, "korvane: %s\n", line.c_str());
  shellState.failed = 1;
}

bool StartGame(int showCommand) {
  audio::ConstructStaticAudio();
  return InitInstance(showCommand);
}

int EndGame(int exitCode) {
  audio::DestroyStaticAudio();
  ReleasePackage();
  return shellState.failed ? 1 : exitCode;
}

int GameEntry(int showCommand) {
  int exitCode = 0;
  if (StartGame(showCommand)) exitCode = platform::GetWindow().RunMessageLoop();
  return EndGame(exitCode);
}

}  // namespace app
