// SPDX-License-Identifier: MIT
#pragma once
// A session in the window written down as a headless script: every input the game received, in
// order, with the virtual time between them as waits, headed by the tick the session began at.
// `korvane --headless --start-tick T --script FILE` then plays the same game again, the
// computer's replies included, since the random generator is seeded from that tick.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/headless_script.h"
#include "platform/output_file.h"

namespace app {

class Recorder {
 public:
  Recorder() = default;
  ~Recorder() { static_cast<void>(Close()); }  // whoever recorded has told its fault
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Starts the script at path with its header: the start tick, the command that replays it
  // (with the data package, when the session was given one), and the level the settings store
  // held, which a replay needs too. The paths are quoted as a shell would need them; one
  // holding a newline, which would end the comment and start a live line, is refused. Empty on
  // success, else the fault.
  // An online match's recording (online) says so instead, and names no level: the match never
  // reads it.
  [[nodiscard]] std::string Open(const std::string& path, uint32_t startTick, uint32_t storedLevel,
                                 const std::string& dataFile = "", bool online = false);
  bool IsOpen() const { return file_ != nullptr; }

  // One input, as the game received it at tick; a wait goes before it when time has passed
  // since the last one.
  void Note(uint32_t tick, const ScriptCommand& command);
  // A `state` command at tick, with the window's own state line beside it as a comment, so
  // that the replay's line can be compared with it.
  void NoteState(uint32_t tick, const std::string& stateLine);
  // The time from the last input to tick, so that a replay runs as long.
  void Finish(uint32_t tick) { WaitUntil(tick); }
  // Puts the script in place; empty, or the first write that failed. A script whose writing
  // failed (the disk full) is kept up to its last whole line, which replays up to there.
  [[nodiscard]] std::string Close();
  const std::string& Fault() const { return fault_; }
  // Told of a write that failed as it fails, once: the game plays on, unrecorded from there.
  void OnFault(std::function<void(const std::string& fault)> told) { told_ = std::move(told); }

 private:
  void WaitUntil(uint32_t tick);
  void Write(const std::string& line);

  std::unique_ptr<platform::OutputFile> file_;
  std::string fault_;
  uint64_t wholeLines_ = 0;  // the bytes of the lines written whole
  bool stopped_ = false;     // a write failed: nothing more is written
  std::function<void(const std::string& fault)> told_;
  uint32_t lastTick_ = 0;
};

// The word as a POSIX shell reads it back: as it is when it holds only safe characters, else
// in single quotes.
std::string ShellQuoted(const std::string& word);

}  // namespace app
