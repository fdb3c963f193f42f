// SPDX-License-Identifier: MIT
// Preloaded into a program by bench/window_start.sh: at the program's first present that
// reaches the window (SDL_RenderPresent, SDL_UpdateWindowSurface or its Rects), once SDL has
// sent it, one byte goes to the file descriptor FIRST_PRESENT_FD, which the script reads.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

static void Told(void) {
  static int told = 0;
  if (told) return;
  told = 1;
  const char* fd = getenv("FIRST_PRESENT_FD");
  if (fd == NULL) return;
  const char byte = 1;
  if (write(atoi(fd), &byte, 1) != 1) return;
}

void SDL_RenderPresent(void* renderer) {
  void (*real)(void*) = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  Told();
}

int SDL_UpdateWindowSurface(void* window) {
  int (*real)(void*) = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  const int result = real(window);
  Told();
  return result;
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
  int (*real)(void*, const void*, int) =
      (int (*)(void*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  const int result = real(window, rects, count);
  Told();
  return result;
}
