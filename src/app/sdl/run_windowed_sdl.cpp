// SPDX-License-Identifier: MIT
// The windowed game on SDL, with the window icon compiled into the program.
#include <cstdio>
#include <string>

#include "app/record.h"
#include "app/run_windowed.h"
#include "app/settings.h"
#include "app/shell.h"
#include "app/window_icon.h"
#include "app/sdl/window_session.h"
#include "platform/sdl/sdl_backend.h"

namespace app {

int RunWindowed(const CommandLine& commandLine) {
  platform::sdl::WindowOptions options;
  options.scale = static_cast<int>(commandLine.scale);
  options.fullscreen = commandLine.fullscreen;
  options.iconPng = kWindowIconPng;
  options.iconPngSize = kWindowIconPngSize;
  // The backend outlives the game, which shuts its sound down before returning, so SDL stops
  // only after the wave device is closed.
  platform::sdl::SdlBackend backend(options);
  if (!backend.Ready()) {
    std::fprintf(stderr, "korvane: %s\n", backend.Error().c_str());
    return 1;
  }
  ConnectKeys(backend.Window());

  Recorder recorder;
  if (!commandLine.recordFile.empty()) {
    // Read as the game is about to read it, which it then finds unchanged.
    uint32_t level = 1;
    if (ReadSetting(kCurrentLevel, &level) != 0) level = 1;
    if (std::string fault = recorder.Open(commandLine.recordFile, backend.Clock().StartTick(),
                                          level, commandLine.dataFile);
        !fault.empty()) {
      std::fprintf(stderr, "korvane: %s\n", fault.c_str());
      return 2;
    }
    RecordInputs(backend.Window(), recorder);
    // Said as it happens, in the title too; the game goes on, and the script keeps what was
    // written before.
    recorder.OnFault([&backend](const std::string& fault) {
      std::fprintf(stderr, "korvane: %s; the recording stops here, and keeps what it holds\n",
                   fault.c_str());
      const size_t reason = fault.rfind(": ");
      backend.Window().ShowTitleNotice(
          "recording stopped: " + (reason == std::string::npos ? fault : fault.substr(reason + 2)));
    });
  }
  const int status = GameEntry(1);  // shown normally
  if (std::string fault = recorder.Close(); !fault.empty()) {
    std::fprintf(stderr, "korvane: the recording stopped early: %s\n", fault.c_str());
    return 2;
  }
  return status;
}

}  // namespace app
