// SPDX-License-Identifier: MIT
// The three timers' procedures: the frame step, the logo fade and the wait for the intro tune.
#include "app/online_seam.h"
#include "app/shell.h"
#include "app/shell_state.h"
#include "audio/audio_out.h"
#include "audio/static_audio.h"
#include "audio/tune.h"
#include "game/match_state.h"
#include "platform/timers.h"
#include "screens/frame_step.h"
#include "screens/key_focus.h"
#include "screens/logo_screen.h"

namespace app {

void FrameTimerProc(void*, uint32_t, uint32_t, uint32_t) {
  if (++shellState.frameTimerCalls == 1) {
    shellState.firstFrameStepAt = std::chrono::steady_clock::now();
  }
  if (!shellState.running) return;
  audio::ServiceAudio();
  if (onlineSeam != nullptr) onlineSeam->BeforeFrameStep();
  // A key's press shown for a whole step comes up and clicks before this step draws.
  screens::StepKeyPress();
  screens::FrameStep();
  if (onlineSeam != nullptr) onlineSeam->AfterFrameStep();
}

void LogoTimerProc(void*, uint32_t, uint32_t timerId, uint32_t) {
  platform::Timers& timers = platform::GetTimers();
  if (shellState.logosDone) {
    // A paint late in the wait restarts the fade timer beside the wait timer, so one tick can
    // come after the logos have gone; taken for a finished fade it would restart the wait.
    timers.Kill(timerId);
    return;
  }
  audio::ServiceAudio();
  if (timerId == kLogoFadeTimerId) {
    if (screens::FadeLogosStep()) {
      timers.Kill(kLogoFadeTimerId);
      shellState.currentTimerId = kLogoWaitTimerId;
      timers.Set(kLogoWaitTimerId, kLogoWaitTimerMs, LogoTimerProc);
    }
  } else if (timerId == kLogoWaitTimerId) {
    if (!audio::IntroTune || !audio::TuneFinished(&*audio::IntroTune)) return;
    timers.Kill(kLogoWaitTimerId);
    shellState.logosDone = 1;
    screens::ReleaseLogos();
    shellState.currentTimerId = kFrameTimerId;
    timers.Set(kFrameTimerId, kFrameTimerMs, FrameTimerProc);
    platform::GetWindow().Invalidate();
  }
}

}  // namespace app
