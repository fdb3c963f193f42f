// SPDX-License-Identifier: MIT
#pragma once
// Which SDL renderer draws the window.
struct SDL_Renderer;
struct SDL_Window;

namespace platform::sdl {

// An accelerated renderer, unless its OpenGL is a software rasteriser (llvmpipe under Xvfb or on
// a machine without a graphics driver): that one spends about 10 ms of CPU on every scaled copy
// of the frame, so SDL's own software renderer is taken instead, drawing straight into the
// window's memory. A renderer named by SDL_RENDER_DRIVER is kept as it is. None when neither
// can be made.
SDL_Renderer* MakeRenderer(SDL_Window* window);

// Whether what the renderer drew stays in the window between presents, so that a present may
// redraw only what changed (SDL's software renderer); every other one must redraw it all.
bool KeepsPictureBetweenPresents(SDL_Renderer* renderer);

}  // namespace platform::sdl
