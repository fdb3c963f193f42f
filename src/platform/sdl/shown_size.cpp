// SPDX-License-Identifier: MIT
#include "platform/sdl/shown_size.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform::sdl {

// Takes SDL's size first as the fallback, then on X11 overwrites it with what the X server
// reports.
void ShownWindowSize(SDL_Window* window, int* width, int* height) {
  SDL_GetWindowSize(window, width, height);
  SDL_SysWMinfo info;
  // SDL compares this version before it fills the struct, so it must be set first.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0) {
    *width = attributes.width;
    *height = attributes.height;
  }
}

}  // namespace platform::sdl
