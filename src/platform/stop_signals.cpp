// SPDX-License-Identifier: MIT
#include "platform/stop_signals.h"

#include <signal.h>

#include <atomic>

#include "platform/output_file.h"

namespace platform {
namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<int> requested{0};
std::atomic<bool> stopPolled{false};

// The default action is put back first, so that the raise ends the program with the signal's own
// status. Inside the handler the signal is blocked, so the raise takes effect once the handler
// returns.
void EndBySignal(int signal) {
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Only async-signal-safe calls: unlinkat, signal, raise.
void OnStopSignal(int signal) {
  if (stopPolled.load() && requested.load() == 0) {
    requested.store(signal);
    return;
  }
  // Not polled, or asked twice: the program is not getting on with it.
  RemovePendingOutputs();
  EndBySignal(signal);
}

}  // namespace

void HandleStopSignals() {
  for (int signal : kStopSignals) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Blocks the other stop signals on the handling thread while the handler runs, so that a
    // SIGINT during a SIGTERM cannot break into the removal of the outputs.
    for (int other : kStopSignals) sigaddset(&action.sa_mask, other);
    ::sigaction(signal, &action, nullptr);
  }
}

bool SetStopPolled(bool polled) { return stopPolled.exchange(polled); }

int StopRequested() { return requested.load(); }

void EndIfStopped() {
  if (const int signal = requested.load(); signal != 0) EndBySignal(signal);
}

}  // namespace platform
