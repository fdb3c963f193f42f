// SPDX-License-Identifier: MIT
#include "support/game_session.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/game_records.h"
#include "app/shell.h"
#include "app/shell_state.h"
#include "audio/audio_out.h"
#include "audio/static_audio.h"
#include "game/match_state.h"
#include "package/package.h"
#include "package/program_package.h"
#include "platform/settings_store.h"
#include "render/back_buffer.h"
#include "render/render_context.h"
#include "screens/game_screen.h"
#include "screens/logo_screen.h"
#include "screens/pointer_input.h"
#include "screens/scene_assets.h"
#include "screens/selection_screen.h"

namespace bench {
namespace {

// Show counts its waits in these steps: 3 are 135 ms, 15 are 675 ms and 30 are 1350 ms.
constexpr uint32_t kFrameMs = 45;
constexpr uint32_t kTapMs = 50;
constexpr uint32_t kLogosMs = 30000;  // far longer than the logos and the intro tune take

// Screen positions the player taps.
constexpr uint16_t kTwoPlayersX = 23, kModeRowY = 240;
constexpr uint16_t kStartX = 120, kStartY = 285;
constexpr uint16_t kBackX = 20, kBackY = 15;

// Cells count from 0 along the rows, three to a row and 80 pixels apart. Cell 5 is column 2 of row
// 1, so its tap lands at (200, 160).
uint16_t CellX(int cell) { return static_cast<uint16_t>(40 + 80 * (cell % 3)); }
uint16_t CellY(int cell) { return static_cast<uint16_t>(80 + 80 * (cell / 3)); }

}  // namespace

std::string DataPackagePath() {
  if (const char* path = std::getenv("KORVANE_DATA")) return path;
  return KORVANE_DATA_PKG;
}

void ResetGameRecords() { app::ResetGameRecords(); }

SettingsFolder::SettingsFolder(uint32_t level) {
  std::string pattern = std::filesystem::temp_directory_path() / "korvane-bench-XXXXXX";
  // mkdtemp writes the unique name over the X's in place, so the string's own buffer is passed and
  // path_ is taken afterwards.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
  const std::filesystem::path key = std::filesystem::path(path_) / "SOFTWARE/Orrinworks/Korvane";
  std::filesystem::create_directories(key);
  char line[32];
  // Eight hex digits, zero-padded: level 1 becomes dword:00000001.
  std::snprintf(line, sizeof line, "dword:%08x\n", level);
  // The temporary stream closes at the end of this statement, so the value is on file before the
  // store is pointed at the folder.
  std::ofstream(key / "CurrentLevel") << line;
  platform::SetSettingsRoot(path_);
}

SettingsFolder::~SettingsFolder() {
  // With an error code, a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

GameSession::GameSession(uint32_t level, const platform::headless::HeadlessOptions& options)
    : settings_(level) {
  // settings_ is already built here, so the level is stored before InitInstance runs. The package
  // path and the backend must also be in place by then.
  ResetGameRecords();
  SetPackagePath(DataPackagePath());
  backend_.emplace(options);
  audio::ConstructStaticAudio();
  started_ = app::InitInstance(1);
  if (!started_) return;
  auto& window = backend_->Window();
  window.Idle();  // the first paint: the logos
  // Ends as soon as the shell runs, or after 667 waits at most; a start that never gets there
  // leaves Running() false.
  for (uint32_t ms = 0; ms < kLogosMs && !app::shellState.running; ms += kFrameMs) {
    backend_->Wait(kFrameMs);
  }
}

GameSession::~GameSession() {
  // A failed start or a window that has already ended skips the close, but the rest of the
  // teardown still runs, with the backend destroyed after the audio and the package.
  if (started_ && !backend_->Window().Ended()) backend_->Window().Close();
  audio::DestroyStaticAudio();
  ReleasePackage();
  audio::audioOut = audio::AudioOut{};
  backend_.reset();
  SetPackagePath("");
}

bool GameSession::Running() {
  return started_ && app::shellState.running && !backend_->Window().Ended();
}

void GameSession::Step(int count) {
  for (int i = 0; i < count; ++i) backend_->Wait(kFrameMs);
}

void GameSession::Tap(uint16_t x, uint16_t y) {
  auto& window = backend_->Window();
  window.PenDown(x, y);
  window.Idle();
  // The hold is longer than the 45 ms frame period, so a frame tick falls between pen down and pen
  // up.
  backend_->Wait(kTapMs);
  window.PenUp(x, y);
  window.Idle();
}

bool GameSession::Show(Screen screen) {
  if (!Running()) return false;
  // A reference to the live state, so the checks after the taps see what they changed.
  game::MatchState& m = game::matchState;
  if (screen == Screen::kSelection) {
    if (m.gameState != game::kSelectionScreen) Tap(kBackX, kBackY);
    Step(15);  // past the guard and a few frames of every theme
    return m.gameState == game::kSelectionScreen;
  }
  // A two-player round in progress is kept as it is, with no taps and no look at the board.
  if (m.gameState == game::kPlaying && m.mode == game::kTwoPlayers) return true;
  if (m.gameState != game::kSelectionScreen) Tap(kBackX, kBackY);
  Step(15);
  Tap(kTwoPlayersX, kModeRowY);
  Tap(kStartX, kStartY);
  Step(15);  // past the 500 ms guard of the new round
  // Two marks each, no line: X in the centre and a corner, O in the two other corners.
  for (int cell : {4, 0, 2, 6}) {
    // Turns alternate, so the order decides the owner: 4 and 2 go to player 1, 0 and 6 to player
    // 2. The last tap also blocks the 2-4-6 diagonal.
    Tap(CellX(cell), CellY(cell));
    Step(3);
  }
  Step(30);
  // Checks each tapped cell, so a tap that was missed or ignored makes Show fail.
  return m.gameState == game::kPlaying && m.board[4] == 1 && m.board[2] == 1 &&
         m.board[0] == 2 && m.board[6] == 2;
}

}  // namespace bench
