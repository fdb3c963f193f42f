// SPDX-License-Identifier: MIT
// A session played in the window, on SDL's dummy drivers at real time, recorded as it goes and
// replayed headless: the same game, event for event and tick for tick.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/record.h"
#include "app/shell.h"
#include "app/window_session.h"
#include "package/package.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/settings_store.h"
#include "platform/trace.h"
#include "support/cells.h"
#include "support/run_korvane.h"
#include "support/temp_folder.h"

namespace {

using namespace std::chrono_literals;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The window shows the frame at 2x on the dummy driver's screen.
SDL_Event Button(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = 2 * x + 1;
  event.button.y = 2 * y + 1;
  return event;
}

SDL_Event Motion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = 2 * x + 1;
  event.motion.y = 2 * y + 1;
  return event;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  return event;
}

SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.keysym.mod = mod;
  return event;
}

// The key laid out over a cell as on a keypad: 7 8 9 the top row.
SDL_Keycode KeypadKey(int cell) {
  constexpr SDL_Keycode kKeypad[] = {SDLK_KP_7, SDLK_KP_8, SDLK_KP_9, SDLK_KP_4, SDLK_KP_5,
                                     SDLK_KP_6, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3};
  return kKeypad[cell];
}

// A player at real time: SDL takes events pushed from another thread.
void Play() {
  auto push = [](SDL_Event event, std::chrono::milliseconds after) {
    std::this_thread::sleep_for(after);
    SDL_PushEvent(&event);
  };
  auto tap = [&](int x, int y, std::chrono::milliseconds after) {
    push(Button(SDL_MOUSEBUTTONDOWN, x, y), after);
    push(Button(SDL_MOUSEBUTTONUP, x, y), 40ms);
  };
  tap(83, 240, 6000ms);           // Easy, once the logos are over
  push(Key(SDLK_RETURN), 400ms);  // Start
  push(Key(SDLK_m), 100ms);       // the sound off: the game goes on at the same pace
  for (int cell : {4, 0, 8, 2, 6, 1, 3, 5, 7}) {
    // Some land on the computer's fade.
    tap(korvane_test::CellX(cell), korvane_test::CellY(cell), 330ms);
  }
  push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), 300ms);
  push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), 400ms);
  tap(120, 300, 1400ms);                             // the next round, if the last one has ended
  push(Button(SDL_MOUSEBUTTONDOWN, 40, 80), 700ms);  // a drag across the board
  push(Motion(120, 160), 60ms);
  push(Motion(200, 240), 60ms);
  push(Button(SDL_MOUSEBUTTONUP, 200, 240), 60ms);
  for (int cell : {0, 4, 8}) tap(korvane_test::CellX(cell), korvane_test::CellY(cell), 250ms);
  push(Key(SDLK_m), 100ms);
  for (int cell : {1, 7}) push(Key(KeypadKey(cell)), 250ms);
  push(Key(SDLK_5), 250ms);
  push(Key(SDLK_ESCAPE), 900ms);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit, 700ms);
}

class SessionReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(mkdir((folder + "/run").c_str(), 0700), 0);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_RUNTIME_DIR", (folder + "/run").c_str(), 1);
  }
  korvane_test::TempFolder temp;
  const std::string folder = temp.Path();
};

TEST_F(SessionReplayTest, ASessionPlayedInTheWindowReplaysHeadlessTickForTick) {
  const std::string script = folder + "/session.txt";
  const std::string windowTrace = folder + "/window.jsonl";
  const std::string replayTrace = folder + "/replay.jsonl";
  platform::SetSettingsRoot(folder + "/window-settings");
  SetPackagePath(std::string(KORVANE_BUILD_DIR) + "/Data.pkg");
  ASSERT_EQ(platform::trace::Open(windowTrace), "");
  uint32_t startTick = 0;
  int status = -1;
  {
    platform::sdl::SdlBackend backend(platform::sdl::WindowOptions{});
    ASSERT_TRUE(backend.Ready()) << backend.Error();
    startTick = backend.Clock().StartTick();
    app::Recorder recorder;
    ASSERT_EQ(recorder.Open(script, startTick, 1), "");
    app::ConnectKeys(backend.Window());
    app::RecordInputs(backend.Window(), recorder);
    std::thread player(Play);
    status = app::GameEntry(1);
    player.join();
  }
  EXPECT_EQ(platform::trace::Close(), "");
  ASSERT_EQ(status, 0);

  const std::string session = ReadFile(script);
  EXPECT_TRUE(session.starts_with("# --start-tick " + std::to_string(startTick) + "\n"));
  EXPECT_NE(session.find("\nfocus-lost\n"), std::string::npos) << session;
  EXPECT_NE(session.find("\nback\n"), std::string::npos) << session;
  for (const char* key : {"enter", "m", "kp8", "kp2", "5"}) {
    EXPECT_NE(session.find(std::string("\nkey ") + key + "\n"), std::string::npos) << key;
  }
  EXPECT_NE(session.find("\nmove 120 160\n"), std::string::npos) << session;
  const std::string window = ReadFile(windowTrace);
  EXPECT_NE(window.find("\"computer\":1"), std::string::npos) << "the computer played";
  EXPECT_NE(window.find("\"event\":\"screen\",\"name\":\"game\""), std::string::npos);

  const auto replay = korvane_test::RunProgram(
      {"--headless", "--settings", folder + "/replay-settings", "--start-tick",
       std::to_string(startTick), "--script", script, "--trace", replayTrace});
  ASSERT_EQ(replay.exitStatus, 0) << replay.stderrText;
  EXPECT_EQ(ReadFile(replayTrace), window);

  // The state at the close, as the window saw it and as the replay prints it.
  const std::string marker = "# in the window: ";
  const size_t at = session.find(marker);
  ASSERT_NE(at, std::string::npos);
  korvane_test::StateLine windowState;
  ASSERT_TRUE(korvane_test::ParseStateLine(
      session.substr(at + marker.size(), session.find('\n', at) - at - marker.size()),
      &windowState));
  ASSERT_EQ(replay.states.size(), 1u);
  windowState.values.erase("heapInUse");  // the window's program holds SDL's memory too
  auto replayState = replay.states[0];
  replayState.values.erase("heapInUse");
  EXPECT_EQ(replayState.values, windowState.values);
}

}  // namespace
