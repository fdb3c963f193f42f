// SPDX-License-Identifier: MIT
#include "platform/sdl/x11_held_keys.h"

#include <X11/Xlib.h>

namespace platform::sdl {

void X11HeldKeys::See(const XEvent& event) {
  switch (event.type) {
    case FocusIn: {
      // The keyboard as it is now: what is down was pressed before the focus came.
      char keys[32] = {};
      XQueryKeymap(event.xfocus.display, keys);
      held_.reset();
      released_.fill(0);
      for (size_t code = 0; code < held_.size(); ++code) {
        if ((keys[code / 8] >> (code % 8)) & 1) held_.set(code);
      }
      break;
    }
    case KeyRelease: {
      const unsigned code = event.xkey.keycode;
      if (code < held_.size() && held_.test(code)) released_[code] = event.xkey.time;
      break;
    }
    case KeyPress: {
      const unsigned code = event.xkey.keycode;
      lastPressHeld_ = false;
      if (code >= held_.size() || !held_.test(code)) break;
      // An autorepeat comes as a release and a press at the same time, or as a press alone;
      // a press after a release of its own is the player's.
      const unsigned long released = released_[code];
      released_[code] = 0;
      if (released != 0 && released != event.xkey.time) {
        held_.reset(code);
      } else {
        lastPressHeld_ = true;
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace platform::sdl
