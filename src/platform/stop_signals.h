// SPDX-License-Identifier: MIT
#pragma once
// SIGTERM, SIGINT and SIGHUP end the programs with every output either in place or absent,
// never a hidden half-written file left behind. By default a signal removes the temporary
// files of the outputs not yet put in place and ends the program with the signal's status. A
// loop that can finish its outputs (the window's) asks for the signal instead: it then polls
// StopRequested, ends as if closed, and calls EndIfStopped once its outputs are in place.
#include <signal.h>

namespace platform {

// Holds the stop signals off the calling thread while it lives, so that a temporary file and
// the record a signal handler removes it by are made as one step.
class StopSignalsHeld {
 public:
  StopSignalsHeld();
  ~StopSignalsHeld();
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// Installs the handlers; a signal the program was started ignoring (nohup) stays ignored.
void HandleStopSignals();

// While true, a signal only asks the loop to stop; while false (the loop is not running, or a
// message box runs its own loop), it ends the program at once as above. A second signal always
// ends it at once.
// Returns what it was.
bool SetStopPolled(bool polled);

// The signal that asked for the stop, or 0.
int StopRequested();

// When a signal asked for the stop, ends the program with that signal's status.
void EndIfStopped();

}  // namespace platform
