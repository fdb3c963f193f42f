// SPDX-License-Identifier: MIT
#pragma once
// Keys held down for another program when the window gets the focus. X11 gives a window no
// press for a key already down when its focus comes, but the server's autorepeat then sends
// that key's repeats to the window, and SDL, which never saw the key go down, makes the first
// of them a fresh key-down: Enter held on a launcher would start a match, the Ctrl+Q that
// quit another program would close the game. The raw X events tell them apart.
#include <array>
#include <bitset>

union _XEvent;

namespace platform::sdl {

class X11HeldKeys {
 public:
  // Each raw event of the window, before SDL makes its own events of it (SDL_SYSWMEVENT).
  void See(const _XEvent& event);
  // Whether the key-down SDL makes of the last key press seen is the repeat of a key held
  // since before the focus came.
  bool LastPressWasHeldBeforeFocus() const { return lastPressHeld_; }

 private:
  std::bitset<256> held_;                      // by X key code, down when the focus came
  std::array<unsigned long, 256> released_{};  // the time a held key last went up, 0 for none
  bool lastPressHeld_ = false;
};

}  // namespace platform::sdl
