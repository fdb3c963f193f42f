// SPDX-License-Identifier: MIT
#pragma once
// The size a window really has on the screen. SDL takes a request for full screen as granted,
// but on X11 only a window manager carries it out: with none, the window keeps its size while
// SDL reports the screen's, and a picture laid out for that size shows only its top left part.
struct SDL_Window;

namespace platform::sdl {

// The window's size in the units of its events, as the window system has it; SDL's own idea
// where the window system cannot be asked.
void ShownWindowSize(SDL_Window* window, int* width, int* height);

}  // namespace platform::sdl
