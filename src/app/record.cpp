// SPDX-License-Identifier: MIT
#include "app/record.h"

namespace app {

bool Recorder::Open(const std::string& path, uint32_t startTick, uint32_t storedLevel,
                    const std::string& dataFile) {
  Close();
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) return false;
  lastTick_ = startTick;
  const std::string tick = std::to_string(startTick);
  Write("# --start-tick " + tick);
  Write("# A session recorded in the window. Replay it with");
  Write("#   korvane --headless --start-tick " + tick +
        (dataFile.empty() ? "" : " --data " + dataFile) + " --script " + path);
  Write("# and a settings store whose CurrentLevel is " + std::to_string(storedLevel) +
        ", as it was at the start.");
  return true;
}

void Recorder::WaitUntil(uint32_t tick) {
  // Ticks wrap at 2^32, and so does their difference.
  if (tick == lastTick_) return;
  ScriptCommand wait;
  wait.op = ScriptOp::kWait;
  wait.ms = tick - lastTick_;
  Write(FormatCommand(wait));
  lastTick_ = tick;
}

void Recorder::Note(uint32_t tick, const ScriptCommand& command) {
  if (file_ == nullptr) return;
  WaitUntil(tick);
  Write(FormatCommand(command));
}

void Recorder::NoteState(uint32_t tick, const std::string& stateLine) {
  if (file_ == nullptr) return;
  WaitUntil(tick);
  Write("# in the window: " + stateLine);
  ScriptCommand state;
  state.op = ScriptOp::kState;
  Write(FormatCommand(state));
}

void Recorder::Close() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  file_ = nullptr;
}

void Recorder::Write(const std::string& line) {
  std::fputs(line.c_str(), file_);
  std::fputc('\n', file_);
  // Line by line, so that a session that ends badly still leaves its script.
  std::fflush(file_);
}

}  // namespace app
