// SPDX-License-Identifier: MIT
#include "platform/headless/headless_backend.h"

#include "platform/program.h"

namespace platform::headless {
namespace {

// Builds the headless devices on one virtual clock and installs them as the platform's window,
// timers, display and wave output. With lowColour set, both the build number and the y pitch are
// replaced, whatever pitch the caller's layout has. Wait then drives everything by advancing the
// clock.
DisplayLayout DisplayFor(const HeadlessOptions& options) {
  DisplayLayout layout = options.display;
  if (options.lowColour) layout.yPitch = kLowColourYPitch;
  return layout;
}

}  // namespace

HeadlessBackend::HeadlessBackend(const HeadlessOptions& options)
    : previousBuild_(PlatformBuildNumber()),
      clock_(options.startTick),
      waveOut_(clock_, options.waveDeviceCount),
      timers_(clock_),
      display_(DisplayFor(options)) {
  if (options.lowColour) SetPlatformBuildNumber(kLowColourBuild);
  // A path that cannot be written is told by the wave device's Fault(), which the run checks.
  if (!options.audioOutPath.empty()) static_cast<void>(waveOut_.Record(options.audioOutPath));

  timers_.SetWindowHandle(&window_);
  window_.FollowClock(clock_);
  roles_.Install(window_, timers_, display_, waveOut_);
}

HeadlessBackend::~HeadlessBackend() {
  roles_.Uninstall();
  SetPlatformBuildNumber(previousBuild_);
}

bool HeadlessBackend::Wait(uint64_t ms) { return clock_.Advance(ms) && !window_.Ended(); }

}  // namespace platform::headless
