// SPDX-License-Identifier: MIT
#include "platform/sdl/renderer_choice.h"

#include <SDL.h>

#include <cstring>

namespace platform::sdl {

SDL_Renderer* MakeRenderer(SDL_Window* window) {
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) {
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  }
  // The window's memory itself, not a GL texture standing in for it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Renderer* software = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) {
    return software;
  }
  // A window system that gives no window memory (Wayland on SDL 2) still has its GPU.
  SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
}

bool KeepsPictureBetweenPresents(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
         info.name != nullptr && std::strcmp(info.name, "software") == 0;
}

}  // namespace platform::sdl
