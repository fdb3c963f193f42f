// SPDX-License-Identifier: MIT
// SDL's events as the game's inputs: the pen from the mouse or a finger, keys, game
// controllers, focus, close.
#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_layout.h"

namespace platform::sdl {

// Turns one SDL event into at most one input for Deliver, or into an action of the window's own
// such as full screen or a screenshot. Mouse and fingers share one pen: pen_ names its holder from
// an accepted press to the release, and other pointers are ignored meanwhile. Keys found down when
// focus arrives are noted, and their presses are dropped until they are released. OnPicture and
// PenAt both work from Sizes, so the test for a press and the point it gives agree.
bool SdlWindow::OnPicture(double x, double y) const {
  const ShownSizes s = Sizes();
  return OnFrame(x, y, s.windowWidth, s.windowHeight, s.outputWidth, s.outputHeight);
}

// In a 480 x 640 window shown at scale 2, x = -3 falls in frame column -2. A drag or a release
// there reports the point beyond the left edge, where a press would be clamped to column 0.
void SdlWindow::PenAt(Input::Kind kind, double x, double y) {
  const ShownSizes s = Sizes();
  // A press comes only on the picture; a drag may leave it.
  const FramePoint point =
      kind == Input::Kind::kDown
          ? WindowToFrame(x, y, s.windowWidth, s.windowHeight, s.outputWidth, s.outputHeight)
          : WindowToPen(x, y, s.windowWidth, s.windowHeight, s.outputWidth, s.outputHeight);
  Deliver({kind, point.x, point.y});
}

void SdlWindow::NoteKeysHeldAtFocus() {
  // The keys SDL itself found down when the focus came (the modifiers, on X11) are in its
  // state already, and the presses it makes of them are still in the queue, after this event.
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  // Starts afresh at each focus, so that a key whose release went to another window is not still
  // counted as held.
  heldAtFocus_.reset();
  for (int scancode = 0; scancode < count && scancode < int(heldAtFocus_.size()); ++scancode) {
    if (state[scancode] != 0) heldAtFocus_.set(size_t(scancode));
  }
}

bool SdlWindow::HeldSinceBeforeFocus(int scancode) const {
  // This answer concerns the last raw X11 press seen, so HandleEvent must have passed that on
  // before SDL's own key event arrives.
  if (x11Keys_.LastPressWasHeldBeforeFocus()) return true;
  // The range is checked first because test throws for a position outside the set.
  return scancode >= 0 && scancode < int(heldAtFocus_.size()) &&
         heldAtFocus_.test(size_t(scancode));
}

void SdlWindow::HandleEvent(const SDL_Event& event) {
  if (window_ == nullptr) return;
  int windowWidth = 0, windowHeight = 0;
  switch (event.type) {
    case SDL_QUIT:
      Deliver({Input::Kind::kClose});
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        // Deliver passes on only a focus change.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          NoteKeysHeldAtFocus();
          Deliver({Input::Kind::kFocusGained});
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          Deliver({Input::Kind::kFocusLost});
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          ShowAgain();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          Deliver({Input::Kind::kClose});
          break;
        default:
          break;
      }
      break;
    case SDL_SYSWMEVENT:
      // The x11 member of the message is valid for the X11 subsystem alone.
      if (event.syswm.msg != nullptr && event.syswm.msg->subsystem == SDL_SYSWM_X11) {
        x11Keys_.See(event.syswm.msg->msg.x11.event);
      }
      break;
    case SDL_KEYUP:
      if (event.key.keysym.scancode < SDL_Scancode(heldAtFocus_.size())) {
        // Once released, the key counts again from its next press.
        heldAtFocus_.reset(event.key.keysym.scancode);
      }
      break;
    case SDL_KEYDOWN: {
      // Auto-repeat is dropped, so a held key is one press; so is a key that was already down when
      // the window got the focus.
      if (event.key.repeat != 0 || HeldSinceBeforeFocus(event.key.keysym.scancode)) break;
      const SDL_Keycode key = event.key.keysym.sym;
      const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
      // The window's own keys are tried before the game's. Enter without Alt falls through to
      // GameKeyName.
      if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && alt)) {
        ToggleFullscreen();
      } else if (key == SDLK_F12) {
        static_cast<void>(SaveScreenshot());  // the title and a line have told how it went
      } else if (key == SDLK_ESCAPE) {
        Deliver({Input::Kind::kBack});
      } else if (const char* name = GameKeyName(key, event.key.keysym.mod)) {
        Deliver({.kind = Input::Kind::kKey, .key = name});
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERAXISMOTION:
      if (const char* name = controllers_ ? controllers_->Handle(event) : nullptr) {
        Deliver({.kind = Input::Kind::kPad, .key = name});
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also makes mouse events out of touches. They are skipped here because the finger
      // events below handle the same touch, which would otherwise press twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
          pen_ != Pen::kUp || !OnPicture(event.button.x, event.button.y)) {
        break;
      }
      pen_ = Pen::kMouse;
      PenAt(Input::Kind::kDown, event.button.x, event.button.y);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID && pen_ == Pen::kMouse) {
        PenAt(Input::Kind::kMove, event.motion.x, event.motion.y);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
          pen_ == Pen::kMouse) {
        // No test for the picture here: a release over a bar or outside must still lift the pen,
        // or the game would be left with it down.
        pen_ = Pen::kUp;
        PenAt(Input::Kind::kUp, event.button.x, event.button.y);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions are fractions of the window.
      SDL_GetWindowSize(window_.get(), &windowWidth, &windowHeight);
      // In a window 480 wide, a finger at 0.25 is at x = 120.
      const double x = event.tfinger.x * windowWidth, y = event.tfinger.y * windowHeight;
      if (event.type == SDL_FINGERDOWN && pen_ == Pen::kUp && OnPicture(x, y)) {
        pen_ = Pen::kFinger;
        finger_ = event.tfinger.fingerId;
        PenAt(Input::Kind::kDown, x, y);
      } else if (pen_ == Pen::kFinger && event.tfinger.fingerId == finger_) {
        if (event.type == SDL_FINGERUP) pen_ = Pen::kUp;
        PenAt(event.type == SDL_FINGERUP ? Input::Kind::kUp : Input::Kind::kMove, x, y);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace platform::sdl
