// SPDX-License-Identifier: MIT
// The floor the windowed game is measured against: a bare SDL2 program that does what the
// game's window must and nothing else. A 480 x 640 window (the frame at 2x) drawn in its own
// memory as SDL's software renderer draws it, SDL's audio started on its dummy driver with no
// device open (a paused device costs nothing), and a wait of 45 ms, the game's frame step, after
// which ROWS rows of the frame (2 * ROWS rows of the window) are changed and sent to X.
//   bare_window [ROWS] [SECONDS]   (default 100 rows, run until closed)
#include <SDL.h>

#include <stdlib.h>

int main(int argc, char** argv) {
  const int rows = argc > 1 ? atoi(argv[1]) : 100;
  const Uint32 seconds = argc > 2 ? (Uint32)atoi(argv[2]) : 0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_TIMER) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        480, 640, SDL_WINDOW_RESIZABLE);
  SDL_Surface* surface = window != NULL ? SDL_GetWindowSurface(window) : NULL;
  if (surface == NULL) return 1;
  SDL_FillRect(surface, NULL, 0);
  SDL_UpdateWindowSurface(window);
  const Uint32 start = SDL_GetTicks();
  Uint32 next = start + 45, shade = 0;
  for (;;) {
    const Uint32 now = SDL_GetTicks();
    if (seconds != 0 && now - start >= seconds * 1000) break;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, next > now ? (int)(next - now) : 0) != 0) {
      if (event.type == SDL_QUIT) break;
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        surface = SDL_GetWindowSurface(window);
        if (surface == NULL) return 1;
      }
      continue;
    }
    next += 45;
    if (rows <= 0) continue;
    shade = (shade + 0x010101) & 0xFFFFFF;
    const SDL_Rect band = {0, 0, 480, rows * 2 < 640 ? rows * 2 : 640};
    SDL_FillRect(surface, &band, shade);
    SDL_UpdateWindowSurfaceRects(window, &band, 1);
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
