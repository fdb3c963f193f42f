// SPDX-License-Identifier: MIT
#pragma once
// The message loop of a headless run: the script's commands, one after the other, on virtual
// time, with the loop turning idle (a pending paint sent) after every command, timer tick and
// finished audio buffer.
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/headless_script.h"
#include "app/online_seam.h"
#include "app/record.h"
#include "platform/folder.h"
#include "platform/headless/headless_backend.h"
#include "platform/same_file.h"

namespace app {

class HeadlessRunner {
 public:
  HeadlessRunner(platform::headless::HeadlessBackend& backend, std::vector<ScriptCommand> commands,
                 std::string shotsDir);

  // Runs the script to its end, or until the program closes itself; then the exit status:
  // the program's own, or 2 when a command could not be carried out.
  int Run();
  // Files no shot may be written over: the program's inputs and its other outputs.
  void Protect(std::vector<platform::NamedFile> inputs, std::vector<platform::NamedFile> outputs) {
    inputs_ = std::move(inputs);
    outputs_ = std::move(outputs);
  }
  // The online match the script plays, and the recording of its inputs; either may be none.
  void PlayOnline(HeadlessOnline* online, Recorder* recorder) {
    online_ = online;
    recorder_ = recorder;
  }

 private:
  // False, with the message on standard error, when the command could not be carried out.
  [[nodiscard]] bool Execute(const ScriptCommand& command);

  platform::headless::HeadlessBackend& backend_;
  std::vector<ScriptCommand> commands_;
  std::string shotsDir_;
  // Made and opened at the first shot, then every shot goes into that folder.
  platform::Folder shots_;
  std::vector<platform::NamedFile> inputs_;
  std::vector<platform::NamedFile> outputs_;
  HeadlessOnline* online_ = nullptr;
  Recorder* recorder_ = nullptr;
};

// The `state` line: one flat JSON object of the game's and the shell's state.
std::string StateLine(uint32_t tick);

// The whole headless program: reads the script, installs the headless backend, runs the game
// and returns the exit status (2 when the script cannot be read or an output cannot be written).
// Empty, or why a shot at path would be written over an input or another output.
std::string ShotFault(const std::string& path, const std::vector<platform::NamedFile>& inputs,
                      std::vector<platform::NamedFile> outputs);
// The same for every shot of the script, judged before the run: "script:LINE: ...".
std::string ShotsFault(const std::vector<ScriptCommand>& commands, const std::string& shotsDir,
                       const std::vector<platform::NamedFile>& inputs,
                       const std::vector<platform::NamedFile>& outputs);

int RunHeadless(const CommandLine& commandLine);

}  // namespace app
