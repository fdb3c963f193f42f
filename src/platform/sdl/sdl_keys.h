// SPDX-License-Identifier: MIT
#pragma once
// The keys of the window that reach the game, by the names the headless script gives them.
#include <cstdint>

namespace platform::sdl {

// The name of the game's key for an SDL key code and its modifiers, or nullptr for a key the
// game does not answer to. The window keeps its own keys (full screen, pictures, Escape).
const char* GameKeyName(int32_t keycode, uint16_t modifiers);

}  // namespace platform::sdl
