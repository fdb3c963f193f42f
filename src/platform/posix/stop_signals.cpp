// SPDX-License-Identifier: MIT
#include "platform/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/child_processes.h"
#include "platform/output_file.h"

namespace platform {
namespace {

// Handles SIGTERM, SIGINT and SIGHUP either as a request that the program polls or as an immediate
// end. While stopPolled is set, the first signal is only stored in requested; a further one, or
// one that comes unpolled, cleans up and ends the process by that signal. StopSignalsHeld blocks
// all three for a scope.
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<int> requested{0};
std::atomic<bool> stopPolled{false};

void EndBySignal(int signal) {
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Only async-signal-safe calls: unlinkat, open, read, kill, waitpid, signal, raise.
void OnStopSignal(int signal) {
  if (stopPolled.load() && requested.load() == 0) {
    requested.store(signal);
    return;
  }
  // Not polled, or asked twice: the program is not getting on with it.
  RemovePendingOutputs();
  EndChildren();
  // The signal is blocked while its handler runs, so the raise takes effect once this handler
  // returns.
  EndBySignal(signal);
}

}  // namespace

StopSignalsHeld::StopSignalsHeld() {
  static_assert(sizeof(sigset_t) <= sizeof before_);
  sigset_t stops;
  sigemptyset(&stops);
  for (int signal : kStopSignals) sigaddset(&stops, signal);
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &stops, &before);
  std::memcpy(before_, &before, sizeof before);
}

StopSignalsHeld::~StopSignalsHeld() {
  sigset_t before;
  std::memcpy(&before, before_, sizeof before);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
}

void HandleStopSignals() {
  for (int signal : kStopSignals) {
    struct sigaction old {};
    // A signal ignored from the start, as under nohup, stays ignored.
    if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Blocks the other stop signals during the handler, so its clean-up is not entered twice.
    for (int other : kStopSignals) sigaddset(&action.sa_mask, other);
    ::sigaction(signal, &action, nullptr);
  }
}

// Returns the previous setting, so that a caller can put it back.
bool SetStopPolled(bool polled) { return stopPolled.exchange(polled); }

int StopRequested() { return requested.load(); }

void EndIfStopped() {
  if (const int signal = requested.load(); signal != 0) EndBySignal(signal);
}

}  // namespace platform
