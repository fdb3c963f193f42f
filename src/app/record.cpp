// SPDX-License-Identifier: MIT
#include "app/record.h"

#include "platform/printable.h"

namespace app {

// Writes a session out as a replayable script, one line at a time. Open writes the header, quoting
// its paths with ShellQuoted, and sets the tick from which waits are measured; Note and NoteState
// then first let WaitUntil write the time passed, then their own line. All text goes through
// Write, which drops the file at the first failure, so later calls do nothing and Close reports
// the kept fault.
std::string ShellQuoted(const std::string& word) {
  const bool plain = !word.empty() && word.find_first_not_of(
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                          "0123456789_./+:=,@%-") == std::string::npos;
  if (plain) return word;
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Recorder::Open(const std::string& path, uint32_t startTick, uint32_t storedLevel,
                           const std::string& dataFile, bool online) {
  static_cast<void>(Close());  // a recording still open is given up for the new one
  fault_.clear();
  wholeLines_ = 0;
  stopped_ = false;
  for (const std::string* named : {&path, &dataFile}) {
    if (named->find('\n') != std::string::npos) {
      return "cannot record to " + platform::Printable(path) + ": " + platform::Printable(*named) +
             " holds a newline, which the script's header cannot hold";
    }
  }
  auto file = std::make_unique<platform::OutputFile>();
  if (std::string fault = file->Open(path); !fault.empty()) return fault;
  file_ = std::move(file);
  lastTick_ = startTick;
  const std::string tick = std::to_string(startTick);
  Write("# --start-tick " + tick);
  Write(online ? "# An online match recorded headless, the friend's actions as its friend- lines. "
                "Replay it with"
               : "# A session recorded in the window. Replay it with");
  Write("#   korvane --headless --start-tick " + tick +
        (dataFile.empty() ? "" : " --data " + ShellQuoted(dataFile)) + " --script " +
        ShellQuoted(path));
  if (!online) {
    Write("# and a settings store whose CurrentLevel is " + std::to_string(storedLevel) +
          ", as it was at the start.");
  }
  if (!fault_.empty()) file_.reset();  // no recording starts without its whole header
  return fault_;
}

void Recorder::WaitUntil(uint32_t tick) {
  // Ticks wrap at 2^32, and so does their difference.
  if (tick == lastTick_) return;
  ScriptCommand wait;
  wait.op = ScriptOp::kWait;
  // Unsigned subtraction stays right across the wrap: from 4294967290 to 4 gives a wait of 10 ms.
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

std::string Recorder::Close() {
  if (file_ == nullptr) return fault_;
  // Close runs in either case, but its fault is kept only if no earlier one is.
  if (std::string fault = file_->Close(); fault_.empty()) fault_ = fault;
  file_.reset();
  return fault_;
}

void Recorder::Write(const std::string& line) {
  if (file_ == nullptr || stopped_) return;
  // Unbuffered, line by line, so that a session that ends badly still leaves its script in the
  // temporary file.
  const std::string fault = file_->Write(line + "\n");
  if (fault.empty()) {
    wholeLines_ += line.size() + 1;
    return;
  }
  // A script with a hole in it would replay another game: it stops at the last whole line,
  // which replays the game up to there.
  fault_ = fault;
  stopped_ = true;
  if (wholeLines_ == 0 || !file_->CutTo(wholeLines_).empty()) file_.reset();
  if (told_) told_(fault_);
}

}  // namespace app
