// SPDX-License-Identifier: MIT
#pragma once
// Which of SDL's video drivers the window is opened on.
#include <string>

namespace platform::sdl {

// The drivers to try when SDL_VIDEODRIVER names none (unset or empty): X11 and then Wayland,
// SDL's own order, when a Wayland socket is there to connect to, X11 alone otherwise. SDL left
// to itself would try Wayland without a socket too, and libwayland then writes its own complaint
// on standard error ahead of the game's. The socket is WAYLAND_SOCKET's descriptor, or
// WAYLAND_DISPLAY as a path or a name under XDG_RUNTIME_DIR, as libwayland looks for it. Empty
// when SDL_VIDEODRIVER names drivers: the user's choice stands.
std::string ChosenVideoDrivers(const char* asked, const char* waylandSocket,
                               const char* waylandDisplay, const char* runtimeDir);

// SDL falls back to a driver that shows nothing when there is no display; a window there
// would run unseen and hold the one-copy lock. Refused unless SDL_VIDEODRIVER asks for it.
bool RefusedVideoDriver(const char* current, const char* asked);

}  // namespace platform::sdl
