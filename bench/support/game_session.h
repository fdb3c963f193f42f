// SPDX-License-Identifier: MIT
#pragma once
// The whole game in this process on the headless backend with the real Data.pkg: started as
// the program starts, led past the logos to its first selection screen, and driven from there
// by frame timer ticks and taps, so that a benchmark times exactly what the game does.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/headless/headless_backend.h"

namespace bench {

// The package the build generates, beside the program (KORVANE_DATA_PKG, or $KORVANE_DATA).
std::string DataPackagePath();

// Every record of the game as at program start, and the frame and its change map cleared.
void ResetGameRecords();

// A settings store of its own, holding "CurrentLevel" = level, removed again at the end.
class SettingsFolder {
 public:
  explicit SettingsFolder(uint32_t level);
  ~SettingsFolder();
  SettingsFolder(const SettingsFolder&) = delete;
  SettingsFolder& operator=(const SettingsFolder&) = delete;

 private:
  std::string path_;
};

enum class Screen { kSelection, kGameMidRound };

class GameSession {
 public:
  // level: the computer level stored before the start; 1 as on a first run, where the middle
  // and right columns of the selection screen are drawn locked (faded).
  // Returns once the first selection frame is on the display.
  explicit GameSession(uint32_t level = 1, const platform::headless::HeadlessOptions& options = {});
  // Closes the window as its close button does, then finishes as the program's entry does.
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // The game reached its first selection screen and runs.
  bool Running();
  platform::headless::HeadlessBackend& Backend() { return *backend_; }

  // One frame timer tick: 45 ms of virtual time, with whatever audio finishes on the way.
  void Step(int count = 1);
  // A tap as the script's: down, 50 ms, up, each followed by the loop turning idle.
  void Tap(uint16_t x, uint16_t y);

  // Leads the game to the screen, by the taps a player would make, and lets it settle: the
  // selection screen, or a two-player round with two marks each on the board and no line.
  bool Show(Screen screen);

 private:
  SettingsFolder settings_;
  std::optional<platform::headless::HeadlessBackend> backend_;
  bool started_ = false;
};

}  // namespace bench
