// SPDX-License-Identifier: MIT
// Windows has no stop signals; Ctrl+C, Ctrl+Break and the console's close button reach the
// program through its console control handler, on a thread of their own, and are treated as
// the signals are elsewhere.
#include <windows.h>

#include <signal.h>

#include <atomic>

#include "platform/output_file.h"
#include "platform/stop_signals.h"

namespace platform {
namespace {

std::atomic<int> requested{0};
std::atomic<bool> stopPolled{false};

// The status of a program ended by Ctrl+C on Windows.
constexpr UINT kControlCExit = 0xC000013A;

BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  if (stopPolled.load() && requested.load() == 0) {
    requested.store(SIGINT);
    return TRUE;
  }
  RemovePendingOutputs();
  ExitProcess(kControlCExit);
}

}  // namespace

// Nothing to hold: the console's handler runs on its own thread and takes the pending outputs'
// lock, which every step that notes or forgets one takes too.
StopSignalsHeld::StopSignalsHeld() : before_{} {}
StopSignalsHeld::~StopSignalsHeld() = default;

void HandleStopSignals() { SetConsoleCtrlHandler(OnConsoleControl, TRUE); }

bool SetStopPolled(bool polled) { return stopPolled.exchange(polled); }

int StopRequested() { return requested.load(); }

void EndIfStopped() {
  if (requested.load() != 0) ExitProcess(kControlCExit);
}

}  // namespace platform
