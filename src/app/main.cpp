// SPDX-License-Identifier: MIT
// The entry of both modes: the windowed game on SDL, and the headless run on virtual time.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_runner.h"
#include "app/record.h"
#include "app/settings.h"
#include "app/shell.h"
#include "app/window_icon.h"
#include "app/window_session.h"
#include "package/package.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/settings_store.h"
#include "platform/trace.h"

namespace {

int RunWindowed(const app::CommandLine& commandLine) {
  platform::sdl::WindowOptions options;
  options.scale = static_cast<int>(commandLine.scale);
  options.fullscreen = commandLine.fullscreen;
  options.iconPng = kWindowIconPng;
  options.iconPngSize = kWindowIconPngSize;
  // The backend outlives the game, which shuts its sound down before returning, so SDL stops
  // only after the wave device is closed.
  platform::sdl::SdlBackend backend(options);
  if (!backend.Ready()) {
    std::fprintf(stderr, "korvane: cannot start SDL: %s\n", backend.Error().c_str());
    return 1;
  }
  app::ConnectKeys(backend.Window());

  app::Recorder recorder;
  if (!commandLine.recordFile.empty()) {
    // Read as the game is about to read it, which it then finds unchanged.
    uint32_t level = 1;
    if (app::ReadSetting("CurrentLevel", &level) != 0) level = 1;
    if (!recorder.Open(commandLine.recordFile, backend.Clock().StartTick(), level,
                       commandLine.dataFile)) {
      std::fprintf(stderr, "korvane: cannot write %s: %s\n", commandLine.recordFile.c_str(),
                   std::strerror(errno));
      return 2;
    }
    app::RecordInputs(backend.Window(), recorder);
  }
  return app::GameEntry(1);  // shown normally
}

// Removes the stored level, so that the next match finds only Easy and two players open.
int ResetProgress() {
  const std::string path = platform::SettingsRoot() + "/SOFTWARE/Orrinworks/Korvane/CurrentLevel";
  const uint32_t result = app::RemoveSetting("CurrentLevel");
  if (result == platform::kSettingsOk) {
    std::printf("korvane: removed the stored level %s; Medium and Hard are locked again\n",
                path.c_str());
    return 0;
  }
  if (result == platform::kSettingsFileNotFound) {
    std::printf("korvane: no stored level at %s; nothing to remove\n", path.c_str());
    return 0;
  }
  std::fprintf(stderr, "korvane: cannot remove the stored level %s: %s\n", path.c_str(),
               result == platform::kSettingsAccessDenied ? "permission denied"
                                                         : "the settings store is unusable");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  app::CommandLine commandLine;
  std::string error;
  if (!app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), &commandLine,
                             &error)) {
    std::fprintf(stderr, "korvane: %s (see korvane --help)\n", error.c_str());
    return 2;
  }
  if (commandLine.help) {
    std::fputs(app::HelpText().c_str(), stdout);
    return 0;
  }
  if (commandLine.version) {
    std::puts(app::kVersionText);
    return 0;
  }
  if (!commandLine.settingsDir.empty()) platform::SetSettingsRoot(commandLine.settingsDir);
  if (commandLine.resetProgress) return ResetProgress();
  if (!commandLine.dataFile.empty()) SetPackagePath(commandLine.dataFile);
  if (!commandLine.traceFile.empty() && !platform::trace::Open(commandLine.traceFile)) {
    std::fprintf(stderr, "korvane: cannot write %s: %s\n", commandLine.traceFile.c_str(),
                 std::strerror(errno));
    return 2;
  }
  const int status =
      commandLine.headless ? app::RunHeadless(commandLine) : RunWindowed(commandLine);
  platform::trace::Close();
  return status;
}
