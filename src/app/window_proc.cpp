// SPDX-License-Identifier: MIT
// The window procedure: focus, paint, pen and the end of the window.
#include <string>

#include "app/online_seam.h"
#include "app/shell.h"
#include "app/shell_state.h"
#include "audio/audio_out.h"
#include "game/match_state.h"
#include "package/package.h"
#include "platform/display.h"
#include "platform/printable.h"
#include "platform/timers.h"
#include "render/back_buffer.h"
#include "render/decoded_image.h"
#include "screens/logo_screen.h"
#include "screens/pointer_input.h"
#include "screens/scene_assets.h"

namespace app {

namespace {

// Turns window messages into the shell's stages, with the flags in shellState choosing what a
// paint does. Paints first show the logos and start the fade timer; once LogoTimerProc has set
// logosDone and invalidated the window, the next paint loads the scene and lets the frame timer
// step. Losing the focus stops sound, timer and display, and regaining it asks for a paint that
// picks up at the stage reached.
constexpr const char* kGraphicsCaption = "Unable to load graphics";
constexpr const char* kGraphicsText =
    "Unable to load graphics required to play Korvane.  Please make sure you have at least 4MB "
    "of free Program memory.";

std::string GraphicsFailure() {
  const render::PictureFault& fault = render::lastPictureFault;
  if (fault.name.empty()) return "the game's pictures cannot be built";
  const std::string what = fault.missing           ? "is missing"
                           : fault.refusal.empty() ? "is not a picture"
                                                   : "is refused: it " + fault.refusal;
  return platform::PrintablePath(PackagePath()) + ": entry \"" + platform::Printable(fault.name) +
         "\" " + what;
}

// Recording the id is what lets LoseFocus and Destroy kill the timer without knowing the stage.
void StartTimer(uint32_t id, uint32_t periodMs, platform::TimerProc procedure) {
  shellState.currentTimerId = id;
  platform::GetTimers().Set(id, periodMs, procedure);
}

void Paint() {
  platform::Window& window = platform::GetWindow();
  platform::DeviceContext dc = window.BeginPaint();
  if (shellState.displayReady && window.IsForeground()) {
    if (!shellState.logosDone) {
      screens::ShowLogos(dc);
      StartTimer(kLogoFadeTimerId, kLogoFadeTimerMs, LogoTimerProc);
    } else if (!shellState.assetsLoaded) {
      render::lastPictureFault = {};
      if (screens::LoadSceneAssets(dc) != 0) {
        // The line before the box, which waits for its OK.
        ReportFailure(GraphicsFailure());
        window.MessageBox(kGraphicsCaption, kGraphicsText);
        CloseApplication();
        window.EndPaint();
        return;
      }
      shellState.assetsLoaded = 1;
      if (render::PresentFrame() == 0) shellState.running = 1;
    } else if (render::PresentFrame() == 0 && !shellState.running) {
      // One present that found no display memory does not stop the game for ever: the first
      // that succeeds starts it, with the frame timer that a focus loss may have stopped since.
      shellState.running = 1;
      if (shellState.active) StartTimer(kFrameTimerId, kFrameTimerMs, FrameTimerProc);
    }
  }
  window.EndPaint();
}

void GainFocus() {
  // A repeated focus message while already active only repaints. Before running is set no timer
  // starts here; during the logos, the paint requested below restarts the fade.
  if (!shellState.active) {
    shellState.active = 1;
    if (shellState.running) StartTimer(kFrameTimerId, kFrameTimerMs, FrameTimerProc);
    if (shellState.displayReady) platform::GetDisplay().Resume();
  }
  platform::GetWindow().Invalidate();
}

void LoseFocus() {
  // The game pauses whatever the device says: no one is told of a reset that failed.
  static_cast<void>(audio::StopAllSound());
  shellState.active = 0;
  game::matchState.firstFrameDone = 0;
  platform::GetTimers().Kill(shellState.currentTimerId);
  platform::GetDisplay().Suspend();
}

void Destroy() {
  if (onlineSeam != nullptr) onlineSeam->Closing();
  platform::GetTimers().Kill(shellState.currentTimerId);
  // The program is closing: the device goes with the sounds whatever its reset said.
  static_cast<void>(audio::StopAllSound());
  platform::GetDisplay().Close();
  screens::ReleaseSceneAssets();
  // A close during the logos leaves them to free as well.
  screens::ReleaseLogos();
  platform::GetWindow().PostQuit(0);
}

}  // namespace

intptr_t WindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wParam,
                    intptr_t lParam) {
  shellState.windowHandle = window;
  const auto x = static_cast<uint16_t>(lParam & 0xFFFF);
  const auto y = static_cast<uint16_t>((lParam >> 16) & 0xFFFF);
  switch (message) {
    case platform::kMsgCreate:
      return 0;
    case platform::kMsgDestroy:
      Destroy();
      return 0;
    case platform::kMsgSetFocus:
      GainFocus();
      return 0;
    case platform::kMsgKillFocus:
      LoseFocus();
      return 0;
    case platform::kMsgPaint:
      Paint();
      return 0;
    case platform::kMsgMouseMove:
      screens::PenMove(x, y, wParam);
      if (onlineSeam != nullptr) onlineSeam->Observe();
      return 0;
    case platform::kMsgLButtonDown:
      if (onlineSeam != nullptr) {
        onlineSeam->LocalPenDown([&] { screens::PenDown(x, y, wParam); });
      } else {
        screens::PenDown(x, y, wParam);
      }
      return 0;
    case platform::kMsgLButtonUp:
      screens::PenUp(x, y, wParam);
      if (onlineSeam != nullptr) onlineSeam->Observe();
      return 0;
    default:
      return platform::GetWindow().DefaultProcedure(message, wParam, lParam);
  }
}

}  // namespace app
