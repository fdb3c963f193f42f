// SPDX-License-Identifier: MIT
#pragma once
// The shell's own flags: the window, the running timer, and how far start-up has come.
#include <chrono>
#include <cstdint>

#include "platform/window.h"

namespace app {

// Only one of the three runs at a time; currentTimerId names it.
enum : uint32_t {
  kFrameTimerId = 101,
  kLogoFadeTimerId = 102,
  kLogoWaitTimerId = 103,
};
constexpr uint32_t kFrameTimerMs = 45;
constexpr uint32_t kLogoFadeTimerMs = 45;
constexpr uint32_t kLogoWaitTimerMs = 200;

struct ShellState {
  platform::WindowHandle windowHandle = nullptr;
  uint32_t currentTimerId = 0;
  uint8_t displayReady = 0;  // set by every new match, so only once the display is open
  uint8_t running = 0;       // the scene is built and was presented; the frame timer steps
  uint8_t active = 0;        // the window has the focus
  uint8_t logosDone = 0;
  uint8_t assetsLoaded = 0;
  uint8_t failed = 0;  // a fatal problem ended the program: it exits 1
  // The player has heard that the stored level cannot be read or kept: once a run is enough.
  uint8_t levelFaultTold = 0;
  uint64_t frameTimerCalls = 0;  // what the headless timedemo divides its real time by
  // When the first frame step began: the timedemo tells start-up apart from the steps by it.
  std::chrono::steady_clock::time_point firstFrameStepAt{};
};

extern ShellState shellState;

}  // namespace app
