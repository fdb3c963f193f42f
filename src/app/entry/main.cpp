// SPDX-License-Identifier: MIT
// The entry of both modes: the windowed game (on the backend linked, run_windowed.h), and the
// headless run on virtual time.
#include <cstdio>
#include <string>
#include <vector>

#include "app/build_commit.h"
#include "app/command_line.h"
#include "app/headless_runner.h"
#include "app/run_windowed.h"
#include "app/settings.h"
#include "app/shell.h"
#include "package/package.h"
#include "platform/output_file.h"
#include "platform/printable.h"
#include "platform/program.h"
#include "platform/same_file.h"
#include "platform/settings_store.h"
#include "platform/stop_signals.h"
#include "platform/trace.h"

namespace {

// Help and version go through the checked standard output too.
int Print(const std::string& text) {
  std::string fault = platform::WriteStandardOutput(text);
  if (fault.empty()) fault = platform::CloseStandardOutput();
  if (fault.empty()) return 0;
  std::fprintf(stderr, "korvane: %s\n", fault.c_str());
  return 2;
}

// Removes the stored level, so that the next match finds only Easy and two players open.
int ResetProgress() {
  const std::string path = platform::PrintablePath(app::SettingLocation(app::kCurrentLevel));
  const uint32_t result = app::RemoveSetting(app::kCurrentLevel);
  // The message is the result: one that cannot be written fails the run (Print).
  if (result == platform::kSettingsOk) {
    return Print("korvane: removed the stored level " + path +
                 "; Medium and Hard are locked again\n");
  }
  if (result == platform::kSettingsFileNotFound) {
    return Print("korvane: no stored level at " + path + "; nothing to remove\n");
  }
  std::fprintf(stderr, "korvane: cannot remove the stored level %s: %s\n", path.c_str(),
               app::SettingsFaultText(result).c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  platform::UseParentConsole();
  platform::HandleStopSignals();
  app::CommandLine commandLine;
  std::string error;
  if (!app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), &commandLine,
                             &error)) {
    std::fprintf(stderr, "korvane: %s (see korvane --help)\n", error.c_str());
    return 2;
  }
  if (commandLine.help)
    return Print(app::HelpText({platform::SettingsRootHelp(), app::kWindowHasPads}));
  if (commandLine.version) {
    return Print(std::string(app::kVersionText) + app::kBuildCommit + "\n");
  }
  if (!commandLine.settingsDir.empty()) {
    if (std::string fault = platform::SettingsRootFault(commandLine.settingsDir); !fault.empty()) {
      std::fprintf(stderr, "korvane: %s\n", fault.c_str());
      return 2;
    }
    platform::SetSettingsRoot(commandLine.settingsDir);
  }
  if (commandLine.resetProgress) return ResetProgress();
  if (!commandLine.dataFile.empty()) SetPackagePath(commandLine.dataFile);
  // Before anything is opened for writing, so that an output named twice, or over an input,
  // leaves every file as it was.
  if (std::string fault =
          platform::SameFileFault(app::InputFiles(commandLine), app::OutputFiles(commandLine));
      !fault.empty()) {
    std::fprintf(stderr, "korvane: %s\n", fault.c_str());
    return 2;
  }
  if (!commandLine.traceFile.empty()) {
    if (std::string fault = platform::trace::Open(commandLine.traceFile); !fault.empty()) {
      std::fprintf(stderr, "korvane: %s\n", fault.c_str());
      return 2;
    }
  }
  int status = commandLine.headless ? app::RunHeadless(commandLine) : app::RunWindowed(commandLine);
  if (std::string fault = platform::trace::Close(); !fault.empty()) {
    std::fprintf(stderr, "korvane: %s\n", fault.c_str());
    status = 2;
  }
  if (std::string fault = platform::CloseStandardOutput(); !fault.empty()) {
    std::fprintf(stderr, "korvane: %s\n", fault.c_str());
    status = 2;
  }
  // A window closed by a stop signal, its outputs now in place, ends with the signal's status.
  platform::EndIfStopped();
  return status;
}
