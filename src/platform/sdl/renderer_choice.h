// SPDX-License-Identifier: MIT
#pragma once
// Which SDL renderer draws the window.
struct SDL_Renderer;
struct SDL_Window;

namespace platform::sdl {

// SDL's own software renderer, drawing straight into the window's memory: a 240 x 320 frame
// needs no GPU, and trying one first costs start-up time, memory and threads for nothing (under
// Xvfb or without a graphics driver it is Mesa's software rasteriser, whose scaled copy of the
// frame takes about 10 ms of CPU). An accelerated renderer only where the window system gives no
// window memory. A renderer named by SDL_RENDER_DRIVER is taken as it is. None when nothing can
// be made.
SDL_Renderer* MakeRenderer(SDL_Window* window);

// Whether what the renderer drew stays in the window between presents, so that a present may
// redraw only what changed (SDL's software renderer); every other one must redraw it all.
bool KeepsPictureBetweenPresents(SDL_Renderer* renderer);

}  // namespace platform::sdl
